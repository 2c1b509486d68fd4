#include "Watchdog.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#if defined (_WIN32)
 #include <windows.h>
#endif

namespace ferrowen::test
{
    namespace
    {
        // The step's text, written before the step begins, so that a crash
        // handler can print it with async-signal-safe calls only.
        char step[4096] {};

        // MinGW's runtime hands access violations and the like to these
        // handlers as signals, as POSIX systems do.
        constexpr int crashSignals[] {
            SIGSEGV, SIGFPE, SIGILL, SIGABRT,
           #ifdef SIGBUS
            SIGBUS,
           #endif
        };

        void reportCrash (int signal)
        {
            constexpr char prefix[] = "Crashed in: ";
            [[maybe_unused]] auto written = ::write (STDERR_FILENO, prefix, sizeof (prefix) - 1);
            written = ::write (STDERR_FILENO, step, static_cast<unsigned> (std::strlen (step)));
            std::signal (signal, SIG_DFL);
            std::raise (signal);
        }

        // Without any clean-up: the hung thread may hold a lock that the
        // module's exit handlers would wait for (Windows' ExitProcess runs them).
        [[noreturn]] void endAtOnce()
        {
           #if defined (_WIN32)
            TerminateProcess (GetCurrentProcess(), EXIT_FAILURE);
           #endif
            std::_Exit (EXIT_FAILURE);
        }
    }

    Watchdog::Watchdog (std::chrono::seconds limitToUse) : limit (limitToUse)
    {
        for (auto signal : crashSignals)
            std::signal (signal, reportCrash);

        thread = std::thread ([this] { watch(); });
    }

    Watchdog::~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            quitting = true;
        }

        changed.notify_all();
        thread.join();

        for (auto signal : crashSignals)
            std::signal (signal, SIG_DFL);
    }

    void Watchdog::start (const std::string& description)
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            std::snprintf (step, sizeof (step), "%s\n", description.c_str());
            deadline = std::chrono::steady_clock::now() + limit;
            running = true;
        }

        changed.notify_all();
    }

    void Watchdog::stop()
    {
        const std::lock_guard<std::mutex> guard (lock);
        running = false;
    }

    void Watchdog::watch()
    {
        std::unique_lock<std::mutex> guard (lock);

        while (! quitting)
        {
            if (running && std::chrono::steady_clock::now() >= deadline)
            {
                std::fprintf (stderr, "Gave up after %lld s in: %s", static_cast<long long> (limit.count()), step);
                std::fflush (stderr);
                endAtOnce();
            }

            if (running)
                changed.wait_until (guard, deadline);
            else
                changed.wait (guard);
        }
    }
}
