#pragma once

#include <atomic>
#include <thread>

// Keeps prepareToPlay and the audio thread out of the engine at the same time.
// The audio thread only ever tries once and never waits: if preparation holds
// the engine, that block passes through dry. Preparation, which runs on the
// host's activation thread, waits for the audio thread to finish its block.
class EngineOwnership
{
public:
    bool tryTakeForBlock() noexcept
    {
        return ! inUse.exchange (true, std::memory_order_acquire);
    }

    void takeForPreparation() noexcept
    {
        while (inUse.exchange (true, std::memory_order_acquire))
            std::this_thread::yield();
    }

    void release() noexcept
    {
        inUse.store (false, std::memory_order_release);
    }

private:
    std::atomic<bool> inUse { false };
};
