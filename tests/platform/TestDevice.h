// A scriptable driver for the platform tests.
#pragma once

#include "platform/DeviceNamespace.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform_test {

class TestDevice : public platform::Device {
public:
    // Decides how a submitted request is answered; return false to keep it pending.
    using Answer = std::function<bool(const platform::IoRequestPtr&)>;

    DWORD openError = ERROR_SUCCESS;
    Answer answer;  // none: every request pends

    DWORD Open(const platform::FileObjectPtr& file) override {
        std::lock_guard lock(mutex_);
        opened_.push_back(file);
        return openError;
    }
    void Submit(const platform::IoRequestPtr& request) override {
        if (answer && answer(request)) return;
        std::lock_guard lock(mutex_);
        pending_.push_back(request);
        cv_.notify_all();
    }
    void Cancelled(const platform::IoRequestPtr& request) override {
        std::lock_guard lock(mutex_);
        cancelled_.push_back(request);
        std::erase(pending_, request);
    }
    void Closed(const platform::FileObjectPtr& file) override {
        std::lock_guard lock(mutex_);
        closed_.push_back(file);
    }

    // Waits (up to 10 s) until `count` requests pend; returns them oldest first.
    std::vector<platform::IoRequestPtr> WaitPending(std::size_t count) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(10), [&] { return pending_.size() >= count; });
        return {pending_.begin(), pending_.end()};
    }
    // Takes the oldest pending request (nullptr when none).
    platform::IoRequestPtr TakePending() {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return nullptr;
        auto r = pending_.front();
        pending_.pop_front();
        return r;
    }
    std::size_t CancelledCount() {
        std::lock_guard lock(mutex_);
        return cancelled_.size();
    }
    std::size_t ClosedCount() {
        std::lock_guard lock(mutex_);
        return closed_.size();
    }
    std::size_t OpenedCount() {
        std::lock_guard lock(mutex_);
        return opened_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<platform::IoRequestPtr> pending_;
    std::vector<platform::IoRequestPtr> cancelled_;
    std::vector<platform::FileObjectPtr> opened_;
    std::vector<platform::FileObjectPtr> closed_;
};

// Registers a TestDevice under a name unique to the test and removes it afterwards.
class RegisteredDevice {
public:
    explicit RegisteredDevice(std::string name) : name_(std::move(name)), device_(std::make_shared<TestDevice>()) {
        platform::RegisterDevice(name_, device_);
    }
    ~RegisteredDevice() { platform::UnregisterDevice(name_); }
    TestDevice& operator*() { return *device_; }
    TestDevice* operator->() { return device_.get(); }
    std::string Path() const { return "\\\\.\\" + name_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::shared_ptr<TestDevice> device_;
};

}  // namespace platform_test
