/*
 * Maps a whole number of read-write pages followed by one page with no access, and places the
 * buffer's bytes at the end of the read-write part so its last byte touches the guard page; the
 * destructor unmaps both together.
 */
#pragma once

#if defined (_WIN32)
 #ifndef WIN32_LEAN_AND_MEAN
  #define WIN32_LEAN_AND_MEAN
 #endif
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <sys/mman.h>
 #include <unistd.h>
#endif

#include <cstddef>
#include <cstring>
#include <stdexcept>

/** A buffer whose last byte sits right before an inaccessible page, so that code reading or
    writing even one byte past its end is stopped by a segmentation fault in any build, with
    or without a sanitizer.
*/
class GuardedBuffer
{
public:
    explicit GuardedBuffer (size_t sizeToUse)  : size (sizeToUse)
    {
        const auto page = PageSize();
        /* Rounds up to whole pages: with 4096-byte pages, 5000 bytes take 8192 usable bytes and
           12288 mapped. */
        const auto usable = (size + page - 1) / page * page;
        mappedSize = usable + page;

       #if defined (_WIN32)
        mapping = static_cast<unsigned char*> (VirtualAlloc (nullptr, mappedSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD previous = 0;

        if (mapping == nullptr || ! VirtualProtect (mapping + usable, page, PAGE_NOACCESS, &previous))
            throw std::runtime_error ("cannot map a guarded buffer");
       #else
        mapping = static_cast<unsigned char*> (mmap (nullptr, mappedSize, PROT_READ | PROT_WRITE,
                                                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));

        if (mapping == MAP_FAILED || mprotect (mapping + usable, page, PROT_NONE) != 0)
            throw std::runtime_error ("cannot map a guarded buffer");
       #endif

        /* Pushes the start forward by the slack, so 5000 bytes start 3192 bytes in; with a size of
           zero, data is the guard page itself, so any access faults. */
        data = mapping + usable - size;
    }

    GuardedBuffer (const void* content, size_t sizeToUse)  : GuardedBuffer (sizeToUse)
    {
        /* Skipped for zero bytes, where content may be null. */
        if (size > 0)
            std::memcpy (data, content, size);
    }

    ~GuardedBuffer()
    {
       #if defined (_WIN32)
        /* MEM_RELEASE takes a size of zero and frees the whole reservation, the guard page
           included. */
        VirtualFree (mapping, 0, MEM_RELEASE);
       #else
        munmap (mapping, mappedSize);
       #endif
    }

    template <typename T>
    T* As() noexcept   { return reinterpret_cast<T*> (data); }

    unsigned char* data = nullptr;
    const size_t size;

private:
    static size_t PageSize()
    {
       #if defined (_WIN32)
        SYSTEM_INFO info;
        GetSystemInfo (&info);
        return info.dwPageSize;
       #else
        return static_cast<size_t> (sysconf (_SC_PAGESIZE));
       #endif
    }

    unsigned char* mapping = nullptr;
    size_t mappedSize = 0;

    GuardedBuffer (const GuardedBuffer&) = delete;
    GuardedBuffer& operator= (const GuardedBuffer&) = delete;
};
