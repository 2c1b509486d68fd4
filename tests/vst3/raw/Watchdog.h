#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ferrowen::test
{
    // Ends the test program with a failure, saying which step it was in, when
    // a step takes longer than the limit or crashes: a hang in the module under
    // test then fails its test instead of holding up the whole test run.
    class Watchdog
    {
    public:
        explicit Watchdog (std::chrono::seconds limitToUse);
        ~Watchdog();

        Watchdog (const Watchdog&) = delete;
        Watchdog& operator= (const Watchdog&) = delete;

        void start (const std::string& description);
        void stop();

    private:
        void watch();

        const std::chrono::seconds limit;
        std::mutex lock;
        std::condition_variable changed;
        std::chrono::steady_clock::time_point deadline;
        bool running = false, quitting = false;
        std::thread thread;
    };
}
