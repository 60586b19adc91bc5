#include "Interfaces/OwnerMutex.h"

// The owner rule, the same on every platform: only the operating-system part differs.

OwnerMutexLock::OwnerMutexLock (OwnerMutex* mutex) noexcept
    : mMutex (mutex)
{
    if (mMutex == nullptr)
        return;

    const auto self = OwnerMutex::CurrentThreadId();

    // Only this thread can have written its own identifier here, so a match means it already
    // holds the mutex: pass through without waiting.
    if (mMutex->mOwnerThreadId.load() == self)
        return;

    if (! mMutex->Wait())
        return;

    mMutex->mOwnerThreadId.store (self);
    mAcquired = true;
}

OwnerMutexLock::~OwnerMutexLock()
{
    if (! mAcquired || mMutex == nullptr || mMutex->mOwnerThreadId.load() != OwnerMutex::CurrentThreadId())
        return;

    mMutex->mOwnerThreadId.store (0);
    mMutex->Release();
}
