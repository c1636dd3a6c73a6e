#pragma once

// The main window against the simulated module, headless: message boxes recorded, the
// timers' clock and the waits in virtual time, the settings file and the log in a fresh
// directory. The transport's threads are real, so the tests wait for what the window
// guarantees (a state, a caption, a box), never for a time.

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/ExeDirectory.h"
#include "app/Tallinor.h"
#include "app/TallinorDlg.h"
#include "platform/Kernel.h"
#include "qmi/core/Message.h"
#include "qmi/core/MessageFactory.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Static.h"
#include "platform/ui/testing/UiTesting.h"
#include "sim/QmiCodec.h"
#include "sim/SimulatedDriver.h"
#include "tests/support/TempWorkDir.h"
#include "transport/DeviceMonitor.h"
#include "transport/MessageManager.h"

// The main window with its request texts recorded and its controls in reach.
class RecordingDlg : public TallinorDlg {
public:
    std::vector<std::string> sent;  // every text handed to the message manager, in order
    std::vector<uint16_t> sentIds;  // the id in each one's header, 0 for a text not sent
    // Responses handed to the window: each is counted once it has been queued and posted, so
    // that events processed after the count is seen take it.
    std::atomic<int> responses{0};

    // The transport's threads call this class's Notify: they end before its members go
    // (TallinorDlg's destructor, which stops them too, runs only after them).
    ~RecordingDlg() override { MessageManager::Instance().Stop(); }

    void Notify(Publisher<TRCPointer<Notice>>& publisher, const TRCPointer<Notice>& notice) override
    {
        if (dynamic_cast<DeviceNotice*>(notice.Get()) != nullptr) {
            std::lock_guard lock(m_heldLock);
            if (m_holding) {
                m_held.push_back({notice, &publisher});
                m_heldChanged.notify_all();
                return;
            }
        }
        TallinorDlg::Notify(publisher, notice);
        if (auto* message = dynamic_cast<MsgNotice*>(notice.Get())) {
            TRCPointer<Message> carried = message->GetMessage();
            if (!carried.IsNull() && carried.Get()->GetControlType() == QMI_CTL_FLAG_RESPONSE)
                ++responses;
        }
    }

    // Whether every notice queued so far has been taken (and, on the UI thread between
    // events, handled).
    bool NoticesTaken() { return m_notices.Empty(); }

    // Device notices held back from the window, so that a test hands them over at a point
    // of its choosing (the window takes them as published ones, in their order).
    void HoldDeviceNotices()
    {
        std::lock_guard lock(m_heldLock);
        m_holding = true;
    }
    // Waits until the states and name lists of the held notices satisfy `ready`.
    bool WaitForHeld(const std::function<bool(const std::vector<std::pair<uint8_t, DeviceNameList>>&)>& ready)
    {
        std::unique_lock lock(m_heldLock);
        return m_heldChanged.wait_for(lock, std::chrono::seconds(10), [&] {
            std::vector<std::pair<uint8_t, DeviceNameList>> held;
            for (const auto& [notice, publisher] : m_held) {
                const auto& device = static_cast<const DeviceNotice&>(*notice.Get());
                held.emplace_back(device.GetState(), device.GetDeviceNames());
            }
            return ready(held);
        });
    }
    // Hands the first `count` held notices to the window and keeps holding.
    void ReleaseDeviceNotices(size_t count)
    {
        std::lock_guard lock(m_heldLock);
        count = std::min(count, m_held.size());
        for (size_t i = 0; i < count; ++i)
            TallinorDlg::Notify(*m_held[i].second, m_held[i].first);
        m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(count));
    }
    // Hands every held notice over and lets the next ones through.
    void StopHoldingDeviceNotices()
    {
        std::lock_guard lock(m_heldLock);
        for (const auto& [notice, publisher] : m_held)
            TallinorDlg::Notify(*publisher, notice);
        m_held.clear();
        m_holding = false;
    }

    using TallinorDlg::m_close;
    using TallinorDlg::m_configuration;
    using TallinorDlg::m_connect;
    using TallinorDlg::m_information;
    using TallinorDlg::m_minimise;
    using TallinorDlg::m_pin;
    using TallinorDlg::m_pinLock;
    using TallinorDlg::m_radioInterface;
    using TallinorDlg::m_signalBars;

    // The first text sent at or after `from` (empty when none was).
    std::string FirstSince(size_t from) const { return from < sent.size() ? sent[from] : std::string(); }

    // The texts sent from `from` on that begin with `name`.
    std::vector<std::string> SentNamed(const std::string& name, size_t from = 0) const
    {
        std::vector<std::string> found;
        for (size_t i = from; i < sent.size(); ++i)
            if (sent[i].rfind(name, 0) == 0)
                found.push_back(sent[i]);
        return found;
    }

private:
    std::mutex m_heldLock;
    std::condition_variable m_heldChanged;
    bool m_holding = false;
    std::vector<std::pair<TRCPointer<Notice>, Publisher<TRCPointer<Notice>>*>> m_held;

protected:
    bool SendText(const std::string& text, uint16_t& transactionId, uint16_t& headerId) override
    {
        sent.push_back(text);
        const bool went = TallinorDlg::SendText(text, transactionId, headerId);
        sentIds.push_back(went ? headerId : 0);
        return went;
    }
};

class MainWindowTest : public TempWorkDir {
protected:
    void SetUp() override
    {
        TempWorkDir::SetUp();
        SetExeDirectoryForTesting(m_dir.string() + "/");
        driver = std::make_unique<sim::SimulatedDriver>();
        // The list an earlier window left with the monitor is not news to this one, nor the
        // cursor it last set.
        DeviceMonitor::Instance().ClearAdapters();
        ::SetCursor(nullptr);
    }

    void TearDown() override
    {
        Close();
        driver.reset();
        platform::ClearInjectedFailures();
        SetExeDirectoryForTesting("");
        TempWorkDir::TearDown();
    }

    // Opens the main window (modeless, so the test keeps the thread).
    void Open()
    {
        dlg = std::make_unique<RecordingDlg>();
        ASSERT_TRUE(dlg->Create(102, nullptr));
    }

    void Close()
    {
        if (dlg) {
            dlg->DestroyWindow();
            dlg.reset();
        }
    }

    static bool WaitUntil(const std::function<bool()>& condition) { return ui::test::WaitUntil(condition, 10000); }

    // Plugs the module in, opens the window and runs the road until the window is ready
    // and has taken the answers to all ten start-up requests.
    void ReachReady()
    {
        ASSERT_TRUE(driver->IsPluggedIn() || driver->PlugIn());
        Open();
        ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_ADAPTER_FOUND; }));
        clock.Advance(1500);
        ASSERT_TRUE(WaitUntil([&] {
            return dlg->GetUiState() == UIS_READY && dlg->responses >= 10 && dlg->NoticesTaken();
        })) << "UI state " << dlg->GetUiState();
    }

    // Pulls the module out while the device monitor waits for its detach (pulled out before
    // that wait began, it is reported as a failed connection instead), and waits until the
    // window's 1500 ms detach wait is over and the emptied adapter list taken, which may come
    // before or after the detach: the window is offline and ready for the module's return.
    void PullOutAndWaitForTheDetach()
    {
        const DWORD before = clock.Now();
        ASSERT_TRUE(driver->WaitForPendingNotifications(1, std::chrono::seconds(10)));
        driver->PullOut();
        ASSERT_TRUE(WaitUntil([&] {
            return clock.Now() - before >= 1500 && dlg->GetUiState() == UIS_OFFLINE && dlg->GetAdapterNames().empty();
        }));
    }

    // Plugs the module in while the window is open and runs the road until the window has
    // connected it. A module pulled out a moment before may bring a second adapter list (the
    // detach's own rescan, late on a loaded machine), which starts the connect timer anew:
    // the clock moves on whenever the window waits for that timer.
    void PlugInAndConnect()
    {
        ASSERT_TRUE(driver->PlugIn());
        ASSERT_TRUE(WaitUntil([&] {
            if (dlg->GetUiState() == UIS_ADAPTER_FOUND && clock.RunningTimers() > 0)
                clock.Advance(1500);
            return dlg->IsDeviceReady();
        })) << "UI state " << dlg->GetUiState();
    }

    // Clicks Connect and waits for the session.
    void ReachConnected()
    {
        ReachReady();
        ui::test::Click(dlg->m_connect);
        ASSERT_TRUE(WaitUntil([&] { return dlg->IsSessionUp(); }));
    }

    std::string InfoText(int id) const
    {
        CDialog* info = dlg->GetInformationDialog();
        return info != nullptr && info->GetDlgItem(id) != nullptr ? info->GetDlgItem(id)->GetWindowTextString() : "";
    }

    // Whether the window would show the control along with itself (the window itself is
    // not shown in most tests).
    static bool Shown(const CWnd& control) { return !control.GetWidget()->isHidden(); }

    // Hands the window a message of `service` as the transport would publish it, whatever
    // the module is doing; false when the factory builds nothing from it.
    bool Deliver(uint8_t service, const sim::QmiMessage& message)
    {
        const sim::Bytes bytes = sim::Encode(message);
        MsgBuf buffer(bytes.data(), static_cast<unsigned int>(bytes.size()));
        buffer.SetServiceType(service);
        TRCPointer<Message> built(MessageFactory::Instance().CreateFromMsgBuf(buffer));
        if (built.IsNull())
            return false;
        dlg->Notify(MessageManager::Instance(), TRCPointer<Notice>(NewMsgNotice(built)));
        return true;
    }

    std::string Caption() const { return dlg->m_connect.GetWindowTextString(); }
    bool ConnectEnabled() const { return dlg->m_connect.IsWindowEnabled() != FALSE; }

    std::string Log() const { return ReadFile(m_dir / "corvane_log.txt"); }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const ui::MessageBoxRequest& box : boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    ui::test::MessageBoxRecorder boxes;
    ui::ManualClock clock;
    ui::ScopedClock useClock{clock};
    std::unique_ptr<sim::SimulatedDriver> driver;
    std::unique_ptr<RecordingDlg> dlg;
};
