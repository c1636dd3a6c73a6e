// Where every response and indication the window may receive ends: in its box, with the
// text the user reads, or in silence.

#include "tests/app/MainWindowFixture.h"

#include <atomic>
#include <thread>

namespace {

class RoutingTest : public MainWindowTest {};

const std::string kUnknownQos =
    "Error: Unknown message type received:\n  Service Type: QOS\n  Control Type: 2\n  Message Type: 0\n\n";

std::string Failed(const char* label, const char* error = "Internal")
{
    return std::string("Error: ") + label + " failed with error '" + error + "'.";
}

TEST_F(RoutingTest, EveryResponseAndIndicationEndsInItsBoxOrInSilence)
{
    const struct {
        uint32_t uid;
        std::string failure;  // the box of a failure, empty for silence
        std::string success;  // the box of a success, empty for silence
        uint16_t error = sim::kErrInternal;
        std::vector<sim::Tlv> tlvs = {};
    } rows[] = {
        {0x01020000, Failed("ResetRsp"), ""},
        {0x01020001, "", ""},
        // The answers of the Connect button's requests count only for a copy the window sent
        // (their boxes: SessionTest and AnswerOrderTest); here they answer nothing.
        {0x01020002, "", ""},
        {0x01020020, "", ""},
        {0x01020021, "", ""},
        {0x01020022, "", ""},
        {0x01020023, "", ""},
        {0x01020025, Failed("WDSGoDormantReq"), ""},
        {0x01020027, Failed("WDSCreateProfileReq"), ""},
        {0x01020028, Failed("WDSModifyProfileSettingsReq"), ""},
        {0x01020029, Failed("WDSDeleteProfileReq"), ""},
        {0x0102002A, "", ""},
        // Reads of settings the window has not asked for: only logged (the boxes of the reads
        // it awaits: DisplayTest.AReadEndsOnlyAsItsOwnAnswerOrItsSendSays).
        {0x0102002B, "", ""},
        {0x0102002C, Failed("WDSGetDefaultSettingsReq"), ""},
        {0x01020034, "", ""},
        {0x0102004D, Failed("WDSSetClientIpFamilyPrefReq"), ""},
        {0x01020051, Failed("AutoconnectSetting"), ""},
        {0x02020001, "", ""},
        {0x02020020, "", ""},
        {0x02020021, "", ""},
        {0x02020022, "", ""},
        {0x02020023, "", ""},
        {0x02020024, "", ""},
        {0x02020025, "", ""},
        {0x02020026, "", ""},
        {0x02020027, Failed("Set Pin Protection"), "Set Pin Protection successfully!"},
        {0x02020028, Failed("Verify Pin"), "Verify Pin successfully!"},
        {0x02020028,
         Failed("Verify Pin", "Incorrect Pin") + "\nThe PIN was wrong.\nVerify Retries Left: 2\n"
                                                 "Unblock Retries Left: 10",
         "Verify Pin successfully!", sim::kErrIncorrectPin, {sim::FieldWriter().U8(2).U8(10).Done(0x10)}},
        {0x02020029, Failed("Unlock PIN"), "Unlock PIN successfully!"},
        {0x02020029,
         Failed("Unlock PIN", "Incorrect Pin") + "\nThe PUK was wrong.\nVerify Retries Left: 0\n"
                                                 "Unblock Retries Left: 4",
         "Unlock PIN successfully!", sim::kErrIncorrectPin, {sim::FieldWriter().U8(0).U8(4).Done(0x10)}},
        {0x0202002A, Failed("Change PIN"), "Change PIN successfully!"},
        {0x0202002A,
         Failed("Change PIN", "Pin Blocked") +
             "\nThe PIN is blocked: the PUK is needed to unblock it.\nVerify Retries Left: 0\nUnblock Retries Left: 10",
         "Change PIN successfully!", sim::kErrPinBlocked, {sim::FieldWriter().U8(0).U8(10).Done(0x10)}},
        // A module that answers the last PUK with the error itself.
        {0x02020029,
         Failed("Unlock PIN", "Pin Permanently Blocked") +
             "\nThe SIM is blocked for good.\nVerify Retries Left: 0\nUnblock Retries Left: 0",
         "Unlock PIN successfully!", sim::kErrPinPermanentlyBlocked, {sim::FieldWriter().U8(0).U8(0).Done(0x10)}},
        {0x0202002B, "", ""},
        {0x03020001, Failed("NasAbortReq"), ""},
        {0x03020002, "", ""},
        {0x03020020, "", ""},
        {0x03020021, Failed("NasPerformNetworkScanReq"), ""},
        {0x03020022, Failed("NasInitiateNetworkRegisterReq"), ""},
        // The detach, as the Connect button's requests above.
        {0x03020023, "", ""},
        {0x03020024, "", ""},
        {0x03020025, "", ""},
        {0x03020026, Failed("NasGetPreferredNetworksReq"), ""},
        {0x03020027, Failed("NasSetPreferredNetworksReq"), ""},
        {0x03020028, Failed("NasGetForbiddenNetworksReq"), ""},
        {0x03020029, Failed("NasSetForbiddenNetworksReq"), ""},
        {0x03020033, Failed("NASSetSystemSelectionPreferenceReq"), ""},
        {0x09020020, Failed("VOICEDialCallReq"), ""},
        {0x09020021, Failed("VOICEEndCallReq"), ""},
        {0x09020022, Failed("VOICEAnswerCallReq"), ""},
        {0x09020024, Failed("VOICEGetCallInfoReq"), ""},
        // A QOS response: the program never asks for one.
        {0x04020000, kUnknownQos, kUnknownQos},
    };
    Open();
    ui::test::ProcessEvents();
    for (const auto& row : rows) {
        for (const bool failure : {true, false}) {
            SCOPED_TRACE(testing::Message() << std::hex << row.uid << (failure ? " failing" : " succeeding"));
            sim::QmiMessage request;
            request.messageId = static_cast<uint16_t>(row.uid & 0xFFFF);
            request.transactionId = 7;
            boxes.Clear();
            std::vector<sim::Tlv> tlvs = row.tlvs;
            ASSERT_TRUE(Deliver(static_cast<uint8_t>(row.uid >> 24),
                                sim::MakeResponse(request, failure ? row.error : uint16_t{0}, tlvs)));
            ui::test::ProcessEvents();
            const std::string& box = failure ? row.failure : row.success;
            EXPECT_EQ(BoxTexts(), box.empty() ? std::vector<std::string>{} : std::vector<std::string>{box});
            if (!box.empty() && box.rfind("Error: Unknown", 0) != 0) {
                ASSERT_EQ(boxes.Count(), 1u);
                EXPECT_EQ(boxes.Boxes()[0].caption, failure ? "Error" : "Information");
                EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, failure ? UINT(MB_ICONERROR) : UINT(MB_ICONINFORMATION));
                EXPECT_EQ(boxes.Boxes()[0].owner, dlg->m_hWnd);
            }
        }
    }

    // Indications: all in silence (their display is tested with the display).
    const uint32_t indications[] = {0x01040001, 0x01040022, 0x02040001, 0x03040002,
                                    0x03040024, 0x09040023, 0x09040026, 0x0904002E};
    for (const uint32_t uid : indications) {
        SCOPED_TRACE(testing::Message() << std::hex << uid);
        boxes.Clear();
        ASSERT_TRUE(Deliver(static_cast<uint8_t>(uid >> 24), sim::MakeIndication(static_cast<uint16_t>(uid & 0xFFFF), {})));
        ui::test::ProcessEvents();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    }
}

// The transport's threads publish until the window's destructor stops them, so a notice
// may come while the window is being destroyed: it goes to the handle the window kept for
// them, never to one the UI thread is clearing (ThreadSanitizer tells the difference).
TEST_F(RoutingTest, ANoticePublishedWhileTheWindowIsDestroyedGoesNowhere)
{
    Open();
    ui::test::ProcessEvents();
    std::atomic<int> published{0};
    std::atomic<bool> stop{false};
    std::thread publisher([&] {
        while (!stop) {
            dlg->Notify(MessageManager::Instance(), TRCPointer<Notice>(NewStatusNotice("Warning: late\n", ST_WARNING)));
            ++published;
        }
    });
    EXPECT_TRUE(WaitUntil([&] { return published > 10; }));
    dlg->DestroyWindow();
    const int atDestroy = published;
    EXPECT_TRUE(WaitUntil([&] { return published > atDestroy + 10; }));
    stop = true;
    publisher.join();
    EXPECT_EQ(dlg->GetSafeHwnd(), nullptr);
}

}  // namespace
