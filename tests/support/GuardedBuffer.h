#pragma once

#include <sys/mman.h>
#include <unistd.h>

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
        const auto page = static_cast<size_t> (sysconf (_SC_PAGESIZE));
        const auto usable = (size + page - 1) / page * page;
        mappedSize = usable + page;

        mapping = static_cast<unsigned char*> (mmap (nullptr, mappedSize, PROT_READ | PROT_WRITE,
                                                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));

        if (mapping == MAP_FAILED || mprotect (mapping + usable, page, PROT_NONE) != 0)
            throw std::runtime_error ("cannot map a guarded buffer");

        data = mapping + usable - size;
    }

    GuardedBuffer (const void* content, size_t sizeToUse)  : GuardedBuffer (sizeToUse)
    {
        if (size > 0)
            std::memcpy (data, content, size);
    }

    ~GuardedBuffer()   { munmap (mapping, mappedSize); }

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
