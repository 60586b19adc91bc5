#include "Interfaces/OwnerMutex.h"

#include <new>

#include <windows.h>

// The Windows body: an unnamed mutex object with default security that its creator does not
// own, and the system's thread identifiers, which are never 0.

OwnerMutex* OwnerMutex::Create() noexcept
{
    auto* handle = CreateMutexA (nullptr, FALSE, nullptr);

    if (handle == nullptr)
        return nullptr;

    auto* mutex = new (std::nothrow) OwnerMutex (handle);

    if (mutex == nullptr)
        CloseHandle (handle);

    return mutex;
}

OwnerMutex::~OwnerMutex()
{
    CloseHandle (static_cast<HANDLE> (mHandle));
}

uint32_t OwnerMutex::CurrentThreadId() noexcept
{
    return static_cast<uint32_t> (GetCurrentThreadId());
}

bool OwnerMutex::Wait() noexcept
{
    // A mutex whose owner ended without releasing it is handed over (WAIT_ABANDONED): the
    // caller owns it all the same.
    return WaitForSingleObject (static_cast<HANDLE> (mHandle), INFINITE) != WAIT_FAILED;
}

void OwnerMutex::Release() noexcept
{
    ReleaseMutex (static_cast<HANDLE> (mHandle));
}
