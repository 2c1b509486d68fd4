#pragma once

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace ferrowen::test
{
    // Ends the test program with a failure, saying which step it was in, when
    // a step takes longer than the limit or crashes: a hang in the module under
    // test then fails its test instead of holding up the whole test run.
    class Watchdog
    {
    public:
        explicit Watchdog (std::chrono::seconds limitToUse) : limit (limitToUse)
        {
            for (auto signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
                std::signal (signal, reportCrash);

            thread = std::thread ([this] { watch(); });
        }

        ~Watchdog()
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                quitting = true;
            }

            changed.notify_all();
            thread.join();

            for (auto signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
                std::signal (signal, SIG_DFL);
        }

        Watchdog (const Watchdog&) = delete;
        Watchdog& operator= (const Watchdog&) = delete;

        void start (const std::string& description)
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                std::snprintf (step, sizeof (step), "%s\n", description.c_str());
                deadline = std::chrono::steady_clock::now() + limit;
                running = true;
            }

            changed.notify_all();
        }

        void stop()
        {
            const std::lock_guard<std::mutex> guard (lock);
            running = false;
        }

    private:
        void watch()
        {
            std::unique_lock<std::mutex> guard (lock);

            while (! quitting)
            {
                if (running && std::chrono::steady_clock::now() >= deadline)
                {
                    std::fprintf (stderr, "Gave up after %lld s in: %s", static_cast<long long> (limit.count()), step);
                    std::fflush (stderr);
                    std::_Exit (EXIT_FAILURE);
                }

                if (running)
                    changed.wait_until (guard, deadline);
                else
                    changed.wait (guard);
            }
        }

        // Only async-signal-safe calls: the step's text was written before the step began.
        static void reportCrash (int signal)
        {
            constexpr char prefix[] = "Crashed in: ";
            [[maybe_unused]] auto written = ::write (STDERR_FILENO, prefix, sizeof (prefix) - 1);
            written = ::write (STDERR_FILENO, step, std::strlen (step));
            std::signal (signal, SIG_DFL);
            std::raise (signal);
        }

        const std::chrono::seconds limit;
        std::mutex lock;
        std::condition_variable changed;
        std::chrono::steady_clock::time_point deadline;
        bool running = false, quitting = false;
        std::thread thread;

        static inline char step[4096] {};
    };
}
