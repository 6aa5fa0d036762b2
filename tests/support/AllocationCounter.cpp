#include "AllocationCounter.h"
#include "midi/AudioThreadLock.h"

#include <cstddef>
#include <cstdlib>

namespace
{
    std::atomic<long> counted { 0 }, countedUnderLocks { 0 };
    thread_local bool countOnThisThread = false;

    void note() noexcept
    {
        if (countOnThisThread)
            counted.fetch_add (1, std::memory_order_relaxed);

        if (AudioThreadLocks::heldByThisThread > 0)
            countedUnderLocks.fetch_add (1, std::memory_order_relaxed);
    }
}

namespace AllocationCounter
{
    void countOnThisThread (bool shouldCount) noexcept   { ::countOnThisThread = shouldCount; }
    long getCount() noexcept                             { return counted.load(); }
    long getCountUnderAudioThreadLocks() noexcept        { return countedUnderLocks.load(); }
}

#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)

// The sanitizers own the allocator: they tell a hook of every allocation, operator new
// included. GCC installs no header that declares the hook's installer.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t), void (*) (const volatile void*));

namespace
{
    void onAllocation (const volatile void*, size_t) noexcept   { note(); }
    void onRelease (const volatile void*) noexcept              {}

    [[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease);
}

#else

// glibc's own allocator entry points, under the names it exports them by.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

// Every allocation of the program passes through these, operator new included.
extern "C"
{
    void* malloc (size_t size)                 { note(); return __libc_malloc (size); }
    void* calloc (size_t count, size_t size)   { note(); return __libc_calloc (count, size); }
    void* realloc (void* block, size_t size)   { note(); return __libc_realloc (block, size); }
    void* memalign (size_t alignment, size_t size)        { note(); return __libc_memalign (alignment, size); }
    void* aligned_alloc (size_t alignment, size_t size)   { note(); return __libc_memalign (alignment, size); }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        note();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12;   // ENOMEM
    }
}

#endif
