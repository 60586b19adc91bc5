#include "Interfaces/OwnerMutex.h"

#include <mutex>
#include <new>
#include <system_error>

// The portable body: a std::mutex as the handle and thread identifiers of our own, handed out
// once per thread from a counter that starts at 1, so 0 always means "nobody".

namespace
{
    std::mutex& NativeMutex (void* handle) noexcept    { return *static_cast<std::mutex*> (handle); }
}

OwnerMutex* OwnerMutex::Create() noexcept
{
    auto* handle = new (std::nothrow) std::mutex();

    if (handle == nullptr)
        return nullptr;

    auto* mutex = new (std::nothrow) OwnerMutex (handle);

    if (mutex == nullptr)
        delete handle;

    return mutex;
}

OwnerMutex::~OwnerMutex()
{
    delete static_cast<std::mutex*> (mHandle);
}

uint32_t OwnerMutex::CurrentThreadId() noexcept
{
    static std::atomic<uint32_t> nextId { 1 };
    thread_local const uint32_t id = nextId.fetch_add (1, std::memory_order_relaxed);
    return id;
}

bool OwnerMutex::Wait() noexcept
{
    try
    {
        NativeMutex (mHandle).lock();
        return true;
    }
    catch (const std::system_error&)
    {
        return false;
    }
}

void OwnerMutex::Release() noexcept
{
    NativeMutex (mHandle).unlock();
}
