#pragma once
// Clean-up when a benchmark is stopped from outside: the run script's time
// limit sends SIGTERM, a terminal SIGINT or SIGHUP. Without it a server the
// benchmark started in a session of its own (pg_ctl detaches PostgreSQL)
// would keep running and large temporary files would stay behind.
//
// Bench::beiAbbruch(routine) installs handlers for the three signals; the
// handler only notes the signal and writes its number into a pipe. A thread
// of its own reads it, runs the routine and ends the process with 128 + the
// signal's number. The main thread goes on meanwhile (its waits fail as the
// servers go away) and may unwind, but once it reaches exit() it waits for
// the routine. So the routine must own what it uses: copies of paths, never
// references to objects of the main thread; it runs programs through
// Bench::fuehreAus, not QProcess.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace Bench {

namespace detail {
inline int abbruchRohr[2] = {-1, -1};
inline std::atomic<bool> abbruch{false};

inline void meldeAbbruch(int signal)
{
    abbruch.store(true);
    const char zeichen = char(signal);
    const int fehlerVorher = errno;
    [[maybe_unused]] const ssize_t n = ::write(abbruchRohr[1], &zeichen, 1);
    errno = fehlerVorher;
}

// Registered with atexit: after a signal, exit() leaves the ending to the
// clean-up thread.
inline void warteAufAufraeumen()
{
    if (abbruch.load())
        for (;;)
            ::pause();
}
} // namespace detail

// Runs a program (searched in PATH) and waits for it; its exit code, or -1
// when it could not be started or did not end normally.
inline int fuehreAus(const std::vector<std::string> &argumente)
{
    std::vector<char *> argv;
    for (const std::string &a : argumente)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t kind = 0;
    if (argv.size() < 2 || ::posix_spawnp(&kind, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (::waitpid(kind, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Removes a folder with everything in it; the main thread may be removing
// the same folder at the same time, so a pass that stops at a vanished entry
// is repeated.
inline void entferne(const std::string &ordner)
{
    for (int versuch = 0; versuch < 10 && std::filesystem::exists(ordner); ++versuch) {
        std::error_code egal;
        std::filesystem::remove_all(ordner, egal);
    }
}

// False when the pipe could not be made; the benchmark then runs without the
// clean-up (a stop from outside leaves what the routine would have removed).
// Call it once, after what the routine cleans up exists.
inline bool beiAbbruch(std::function<void()> routine)
{
    if (::pipe2(detail::abbruchRohr, O_CLOEXEC) != 0)
        return false;
    std::atexit(detail::warteAufAufraeumen);
    std::thread([routine = std::move(routine)] {
        char signal = 0;
        ssize_t n;
        do
            n = ::read(detail::abbruchRohr[0], &signal, 1);
        while (n < 0 && errno == EINTR);
        if (n == 1) {
            routine();
            ::_exit(128 + signal);
        }
    }).detach();
    struct sigaction aktion = {};
    aktion.sa_handler = detail::meldeAbbruch;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &aktion, nullptr);
    return true;
}

} // namespace Bench
