#pragma once

#if defined (_WIN32)
 #include <windows.h>
#else
 #include <sys/mman.h>
 #include <unistd.h>
#endif

#include <cstddef>
#include <cstring>
#include <stdexcept>

/** A buffer whose last byte sits right before an inaccessible page, so that code reading or
    writing even one byte past its end is stopped by a segmentation fault (an access violation
    on Windows) in any build, with or without a sanitizer.
*/
class GuardedBuffer
{
public:
    explicit GuardedBuffer (size_t sizeToUse)  : size (sizeToUse)
    {
       #if defined (_WIN32)
        SYSTEM_INFO system;
        GetSystemInfo (&system);
        const auto page = static_cast<size_t> (system.dwPageSize);
       #else
        const auto page = static_cast<size_t> (sysconf (_SC_PAGESIZE));
       #endif

        const auto usable = (size + page - 1) / page * page;
        mappedSize = usable + page;

       #if defined (_WIN32)
        DWORD previous = 0;
        mapping = static_cast<unsigned char*> (VirtualAlloc (nullptr, mappedSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));

        if (mapping == nullptr || ! VirtualProtect (mapping + usable, page, PAGE_NOACCESS, &previous))
            throw std::runtime_error ("cannot map a guarded buffer");
       #else
        mapping = static_cast<unsigned char*> (mmap (nullptr, mappedSize, PROT_READ | PROT_WRITE,
                                                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));

        if (mapping == MAP_FAILED || mprotect (mapping + usable, page, PROT_NONE) != 0)
            throw std::runtime_error ("cannot map a guarded buffer");
       #endif

        data = mapping + usable - size;
    }

    GuardedBuffer (const void* content, size_t sizeToUse)  : GuardedBuffer (sizeToUse)
    {
        if (size > 0)
            std::memcpy (data, content, size);
    }

   #if defined (_WIN32)
    ~GuardedBuffer()   { VirtualFree (mapping, 0, MEM_RELEASE); }
   #else
    ~GuardedBuffer()   { munmap (mapping, mappedSize); }
   #endif

    template <typename T>
    T* As() noexcept   { return reinterpret_cast<T*> (data); }

    unsigned char* data = nullptr;
    const size_t size;

private:
    unsigned char* mapping = nullptr;
    size_t mappedSize = 0;

    GuardedBuffer (const GuardedBuffer&) = delete;
    GuardedBuffer& operator= (const GuardedBuffer&) = delete;
};
