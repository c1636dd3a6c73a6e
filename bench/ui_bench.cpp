// A message posted from a worker thread reaching its handler on the UI thread, against a
// bare Qt queued call making the same hop. Each round: the worker is woken, posts, and the
// UI thread's event loop runs until the handler has run.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/ui/Wnd.h"

namespace {

constexpr UINT WM_PING = WM_USER + 1;

// A thread that runs `action` once each time it is woken.
class Worker {
public:
    explicit Worker(std::function<void()> action) : action_(std::move(action)), thread_([this] { Run(); }) {}
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void Go() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++pending_;
        }
        wake_.notify_one();
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || pending_ > 0; });
            if (stop_) return;
            --pending_;
            lock.unlock();
            action_();
            lock.lock();
        }
    }
    std::function<void()> action_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int pending_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

class Target : public CWnd {
public:
    QEventLoop* loop = nullptr;
    LRESULT OnPing(WPARAM, LPARAM) {
        loop->quit();
        return 0;
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Target, CWnd)
    ON_MESSAGE(WM_PING, &Target::OnPing)
END_MESSAGE_MAP()

void PostedMessageFromWorker(benchmark::State& state) {
    Target target;
    target.Create("Target", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
    HWND hwnd = target.m_hWnd;
    Worker worker([hwnd] { PostMessageA(hwnd, WM_PING, 0, 0); });
    for (auto _ : state) {
        QEventLoop loop;
        target.loop = &loop;
        worker.Go();
        loop.exec();
    }
    target.DestroyWindow();
}

void QueuedCallFromWorker(benchmark::State& state) {
    QObject receiver;
    QEventLoop* current = nullptr;
    Worker worker([&receiver, &current] {
        QMetaObject::invokeMethod(&receiver, [&current] { current->quit(); }, Qt::QueuedConnection);
    });
    for (auto _ : state) {
        QEventLoop loop;
        current = &loop;
        worker.Go();
        loop.exec();
    }
}

BENCHMARK(QueuedCallFromWorker)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(PostedMessageFromWorker)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
