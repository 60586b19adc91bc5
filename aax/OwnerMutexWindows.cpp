#include "Interfaces/OwnerMutex.h"

#include <new>

#include <windows.h>

// The Windows body: a kernel mutex, unnamed, with default security and not owned by its
// creator, and the system's own thread identifiers, which are never 0.

OwnerMutex* OwnerMutex::Create() noexcept
{
    const auto handle = CreateMutexA (nullptr, FALSE, nullptr);

    if (handle == nullptr)
        return nullptr;

    auto* mutex = new (std::nothrow) OwnerMutex (handle);

    if (mutex == nullptr)
        CloseHandle (handle);

    return mutex;
}

OwnerMutex::~OwnerMutex()
{
    CloseHandle (mHandle);
}

uint32_t OwnerMutex::CurrentThreadId() noexcept
{
    return static_cast<uint32_t> (GetCurrentThreadId());
}

bool OwnerMutex::Wait() noexcept
{
    // An abandoned mutex (its last owner ended without releasing it) still passes to this
    // thread; only a failed wait leaves it untaken.
    return WaitForSingleObject (mHandle, INFINITE) != WAIT_FAILED;
}

void OwnerMutex::Release() noexcept
{
    ReleaseMutex (mHandle);
}
