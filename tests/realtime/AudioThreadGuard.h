#pragma once

#include <cstddef>

// Counts heap allocations and mutex acquisitions made on the calling thread
// while a guard is alive. The counting comes from malloc and pthread
// interposers linked into the test executable.
namespace ferrowen::test
{
    struct AudioThreadCounts
    {
        long allocations = 0;
        long locks = 0;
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
