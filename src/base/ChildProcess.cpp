#include "base/ChildProcess.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>

namespace quill {
namespace {

// More than the most pictures a sweep draws at once (-j 1024), and ffmpeg.
constexpr int kMostChildren = 1040;
// The children still running, for a signal handler to read at any moment.
std::atomic<pid_t> g_children[kMostChildren];

// The signals the renderer catches: a child must not run the renderer's handlers between its
// start and its exec, nor inherit an ignored SIGPIPE.
constexpr int kReset[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

bool remember(pid_t pid) {
    for (std::atomic<pid_t>& slot : g_children) {
        pid_t expected = 0;
        if (slot.compare_exchange_strong(expected, pid)) return true;
    }
    return false;
}

void forget(pid_t pid) {
    for (std::atomic<pid_t>& slot : g_children) {
        pid_t expected = pid;
        if (slot.compare_exchange_strong(expected, 0)) return;
    }
}

}  // namespace

pid_t startChild(const std::vector<std::string>& argv, int in, int out, int err, int deathSignal) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Every signal waits until the child is started and remembered: a stop in between would
    // otherwise miss it, and the child must not run the renderer's handlers.
    sigset_t all, old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &old);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls until the exec.
        for (int sig : kReset) ::signal(sig, SIG_DFL);
        ::prctl(PR_SET_PDEATHSIG, deathSignal);
        // A parent that died before the line above sent no signal: its child has a new parent.
        if (::getppid() != parent) ::_exit(127);
        if ((in >= 0 && ::dup2(in, 0) < 0) || (out >= 0 && ::dup2(out, 1) < 0) ||
            (err >= 0 && ::dup2(err, 2) < 0))
            ::_exit(127);
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    const int forkError = errno;
    if (pid > 0 && !remember(pid)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        errno = EAGAIN;
        return -1;
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = forkError;
    return pid;
}

int waitChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    forget(pid);
    return status;
}

void stopChildrenNow(int sig) noexcept {
    const int saved = errno;
    bool any = false;
    for (std::atomic<pid_t>& slot : g_children) {
        const pid_t pid = slot.load();
        if (pid > 0 && ::kill(pid, sig) == 0) any = true;
    }
    // The children end by the signal too, after removing their own temporary files; one that
    // has not ended after three seconds is killed.
    const timespec pause{0, 10'000'000};
    for (int round = 0; any && round < 300; ++round) {
        any = false;
        for (std::atomic<pid_t>& slot : g_children) {
            const pid_t pid = slot.load();
            if (pid <= 0) continue;
            const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
            if (r == pid || (r < 0 && errno == ECHILD))
                slot.store(0);
            else
                any = true;
        }
        if (any) ::nanosleep(&pause, nullptr);
    }
    for (std::atomic<pid_t>& slot : g_children) {
        const pid_t pid = slot.exchange(0);
        if (pid <= 0) continue;
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    errno = saved;
}

}  // namespace quill
