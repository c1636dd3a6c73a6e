/*
 * Each worker runs as a std::thread kept in a global list under a mutex. JoinWorkerThreads takes
 * threads off that list one at a time and joins each outside the lock, so it also joins threads
 * started while it waits.
 */
#include "platform/ui/Thread.h"

#include <list>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

std::mutex g_lock;
std::list<std::thread> g_threads;

}  // namespace

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int, UINT, DWORD, LPVOID) {
    if (!proc) return nullptr;
    auto* thread = new CWinThread;
    try {
        std::lock_guard<std::mutex> lock(g_lock);
        g_threads.emplace_back([proc, param, thread] {
            proc(param);
            if (thread->m_bAutoDelete) delete thread;
        });
    } catch (const std::system_error&) {
        // A thread that failed to start never runs the lambda, so its object is freed here
        // instead.
        delete thread;
        return nullptr;
    }
    return thread;
}

namespace ui {

void JoinWorkerThreads() {
    for (;;) {
        std::thread next;
        {
            std::lock_guard<std::mutex> lock(g_lock);
            if (g_threads.empty()) return;
            next = std::move(g_threads.front());
            g_threads.pop_front();
        }
        if (next.joinable()) next.join();
    }
}

}  // namespace ui
