#pragma once

#include <deque>
#include <mutex>

// A first-in first-out queue handing items from producer threads to one consumer thread.
// Every operation takes the queue's recursive lock by itself; a caller that holds the lock
// (Lock() or a Guard) may call the operations, which take it again, so several operations
// can be made one step. Appending never moves queued elements: a reference from Front()
// stays valid until that element is popped.
template <class T>
class SyncQueue {
public:
    // Holds the queue's lock for its scope.
    class Guard {
    public:
        explicit Guard(SyncQueue& queue) : m_queue(queue) { m_queue.Lock(); }
        ~Guard() { m_queue.Unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        SyncQueue& m_queue;
    };

    SyncQueue() = default;
    SyncQueue(const SyncQueue&) = delete;
    SyncQueue& operator=(const SyncQueue&) = delete;
    // Destroys the elements still queued (queued TRCPointers release their objects).
    ~SyncQueue() = default;

    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }

    bool Empty()
    {
        Guard guard(*this);
        return m_items.empty();
    }

    // The oldest element. The queue must not be empty (see TryPop).
    T& Front()
    {
        Guard guard(*this);
        return m_items.front();
    }

    // Appends a copy at the back.
    void Push(const T& item)
    {
        Guard guard(*this);
        m_items.push_back(item);
    }

    // Removes the oldest element; does nothing when the queue is empty.
    void Pop()
    {
        Guard guard(*this);
        if (!m_items.empty())
            m_items.pop_front();
    }

    // Takes the oldest element in one locked step: moves it into `out` and removes it.
    // Returns false, leaving `out` alone, when the queue is empty.
    bool TryPop(T& out)
    {
        Guard guard(*this);
        if (m_items.empty())
            return false;
        out = std::move(m_items.front());
        m_items.pop_front();
        return true;
    }

private:
    std::recursive_mutex m_lock;
    std::deque<T> m_items;
};
