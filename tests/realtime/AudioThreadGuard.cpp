#include "AudioThreadGuard.h"

#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>

// glibc's own entry points, which the interposers below forward to.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
    thread_local bool counting = false;
    thread_local long allocations = 0;
    thread_local long locks = 0;

    void noteAllocation() noexcept
    {
        if (counting)
            ++allocations;
    }

    long minorPageFaults() noexcept
    {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    }

    void noteLock() noexcept
    {
        if (counting)
            ++locks;
    }

    // Resolved on first use without a function-local static, whose guard
    // would itself take a lock.
    template <typename Function>
    Function realFunction (std::atomic<Function>& cache, const char* name) noexcept
    {
        if (auto* function = cache.load (std::memory_order_acquire))
            return function;

        const auto wasCounting = counting;
        counting = false;   // dlsym may allocate
        auto* function = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
        counting = wasCounting;
        cache.store (function, std::memory_order_release);
        return function;
    }

    // glibc hands out memory that an earlier instance freed, already touched,
    // for later large blocks once it has seen such blocks freed. A fixed
    // threshold keeps every large block coming fresh from the kernel, so memory
    // that the plug-in leaves untouched until the audio thread shows up as page
    // faults whatever the tests ran before.
    [[maybe_unused]] const bool largeBlocksComeFromTheKernel = mallopt (M_MMAP_THRESHOLD, 128 * 1024) == 1;

    using MutexFunction = int (*) (pthread_mutex_t*);
    using RwLockFunction = int (*) (pthread_rwlock_t*);
    std::atomic<MutexFunction> realMutexLock { nullptr };
    std::atomic<MutexFunction> realMutexTryLock { nullptr };
    std::atomic<RwLockFunction> realReadLock { nullptr };
    std::atomic<RwLockFunction> realWriteLock { nullptr };
}

extern "C"
{
    void* malloc (size_t size)                     { noteAllocation(); return __libc_malloc (size); }
    void* calloc (size_t count, size_t size)       { noteAllocation(); return __libc_calloc (count, size); }
    void* realloc (void* pointer, size_t size)     { noteAllocation(); return __libc_realloc (pointer, size); }
    void* memalign (size_t alignment, size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }
    void* aligned_alloc (size_t alignment, size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }
    void free (void* pointer)                      { __libc_free (pointer); }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12;
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        noteLock();
        return realFunction (realMutexLock, "pthread_mutex_lock") (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        noteLock();
        return realFunction (realMutexTryLock, "pthread_mutex_trylock") (mutex);
    }

    int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
    {
        noteLock();
        return realFunction (realReadLock, "pthread_rwlock_rdlock") (lock);
    }

    int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
    {
        noteLock();
        return realFunction (realWriteLock, "pthread_rwlock_wrlock") (lock);
    }
}

namespace ferrowen::test
{
    AudioThreadGuard::AudioThreadGuard()
        : atStart { allocations, locks, minorPageFaults() }
    {
        counting = true;
    }

    AudioThreadGuard::~AudioThreadGuard()
    {
        counting = false;
    }

    AudioThreadCounts AudioThreadGuard::counts() const
    {
        const auto pageFaults = minorPageFaults();
        return { allocations - atStart.allocations, locks - atStart.locks, pageFaults - atStart.pageFaults };
    }
}
