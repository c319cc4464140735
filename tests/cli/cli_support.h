/*
 * Runs the built renderer as a child process and returns its exit code and what it wrote.
 * runRenderer builds the argument vector first, then forks. The child sends stdout and stderr to
 * files in a temporary folder, sets the given variables and execs the renderer, while the parent
 * waits and reads both files back.
 */
#pragma once
// Runs the real quillora-render program and collects what it printed.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/FakeHost.h"

namespace quill::test {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The renderer's argument vector, made before a fork so that the child only execs it.
class RendererArgv {
public:
    // Pointers are collected only after strings_ is complete, since growing the vector could move
    // the strings and leave earlier pointers dangling.
    explicit RendererArgv(const std::vector<std::string>& args) : strings_{QUILL_RENDER_EXE} {
        strings_.insert(strings_.end(), args.begin(), args.end());
        for (std::string& a : strings_) pointers_.push_back(a.data());
        pointers_.push_back(nullptr);
    }
    // execv returns only on failure. _exit then ends the child with code 127 without running the
    // parent's exit handlers.
    [[noreturn]] void exec() {
        ::execv(pointers_[0], pointers_.data());
        ::_exit(127);
    }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// env: variables set for the renderer only, such as PATH.
inline RunResult runRenderer(const std::vector<std::string>& args,
                             const std::vector<std::pair<std::string, std::string>>& env = {}) {
    TempDir tmp;
    const std::string outFile = tmp.file("stdout"), errFile = tmp.file("stderr");
    RendererArgv argv(args);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        argv.exec();
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    RunResult r;
    // A child ended by a signal is reported as 128 plus the signal number, as shells report it.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
}

}  // namespace quill::test
