#pragma once

#include <cstddef>

// Counts heap allocations, mutex acquisitions and minor page faults made on
// the calling thread while a guard is alive. Allocations and locks come from
// malloc and pthread interposers linked into the test executable; page faults
// (memory the kernel maps on first touch) from the thread's resource usage.
namespace ferrowen::test
{
    struct AudioThreadCounts
    {
        long allocations = 0;
        long locks = 0;
        long pageFaults = 0;
    };

    class AudioThreadGuard
    {
    public:
        AudioThreadGuard();
        ~AudioThreadGuard();

        AudioThreadCounts counts() const;

    private:
        AudioThreadCounts atStart;
    };
}
