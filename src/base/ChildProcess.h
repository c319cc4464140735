#pragma once
// The processes the renderer starts (a sweep's own runs, ffmpeg): each one ends when the
// renderer ends, however it ends. The kernel tells a child of its parent's death
// (PR_SET_PDEATHSIG), and a SIGINT, SIGTERM or SIGHUP that stops the renderer is passed on to
// its children, which it waits for before it goes.
#include <sys/types.h>

#include <string>
#include <vector>

namespace quill {

// Starts argv[0] (a full path) with its arguments and an argument vector, never a shell.
// in, out and err become the child's standard input, output and error (-1 keeps the
// renderer's own). deathSignal is what the child gets should the renderer die first: SIGTERM
// for a program that cleans up after itself, SIGKILL for one whose files all lie in the
// renderer's work folder. Returns the child's process id, or -1 with errno set.
pid_t startChild(const std::vector<std::string>& argv, int in, int out, int err, int deathSignal);

// Waits for a child started by startChild and returns its wait status.
int waitChild(pid_t pid);

// Passes the signal on to every child still running and waits for them to end (a few
// seconds at most, after which they are killed), so that none outlives the renderer. Safe
// inside a signal handler.
void stopChildrenNow(int sig) noexcept;

}  // namespace quill
