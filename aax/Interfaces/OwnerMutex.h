#pragma once

#include <atomic>
#include <cstdint>

/** A mutex that knows which thread holds it, so that the holder may lock it again.

    The owner rule: a thread that already owns the mutex passes through a nested lock without
    waiting, and only the outermost lock of the owning thread releases it. Other threads wait
    without a time limit.

    The operating-system part (creating and closing the handle, waiting, releasing, the thread
    identifier) lives in one source per platform, picked by aax/CMakeLists.txt:
    OwnerMutexWindows.cpp is the Windows body, OwnerMutex.cpp the portable one. The owner rule
    itself (OwnerMutexLock.cpp) is shared.
*/
class OwnerMutex
{
public:
    /** A new, unowned mutex; null when the operating system refuses one. */
    static OwnerMutex* Create() noexcept;

    /** Closes the handle. The mutex must not be held. */
    ~OwnerMutex();

    /** The calling thread's identifier: never 0, distinct for every live thread. */
    static uint32_t CurrentThreadId() noexcept;

    /** The thread that holds the mutex, 0 for none. Written only by the holder; other threads
        only compare it with their own identifier, which it can never falsely equal.
    */
    std::atomic<uint32_t> mOwnerThreadId { 0 };

private:
    friend class OwnerMutexLock;

    explicit OwnerMutex (void* handle) noexcept  : mHandle (handle) {}

    /** Waits without a time limit; false when the wait itself failed. */
    bool Wait() noexcept;
    void Release() noexcept;

    void* mHandle;

    OwnerMutex (const OwnerMutex&) = delete;
    OwnerMutex& operator= (const OwnerMutex&) = delete;
};

/** Holds an OwnerMutex for one scope, by the owner rule. A null mutex (the operating system
    refused one) makes the guard do nothing.
*/
class OwnerMutexLock
{
public:
    explicit OwnerMutexLock (OwnerMutex* mutex) noexcept;
    ~OwnerMutexLock();

    /** True when this guard took the mutex and will release it. */
    [[nodiscard]] bool Acquired() const noexcept   { return mAcquired; }

private:
    OwnerMutex* mMutex;
    bool mAcquired = false;

    OwnerMutexLock (const OwnerMutexLock&) = delete;
    OwnerMutexLock& operator= (const OwnerMutexLock&) = delete;
};
