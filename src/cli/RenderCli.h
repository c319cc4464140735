#pragma once
// quillora-render: the window's drawing, saving and frame batch from the command line.
#include <iosfwd>
#include <string>
#include <vector>

namespace quill {

// Runs the renderer with argv-style arguments (without the program name). exeDir is the
// folder of the renderer, where the window's settings and path files are looked for.
// Returns the process exit code: 0 done, 1 a drawing/file error, 2 bad arguments.
int runRenderCli(const std::vector<std::string>& args, const std::string& exeDir, std::ostream& out,
                 std::ostream& err);

// Only reads the arguments, as runRenderCli does before it starts: 0 when they are sound,
// 2 with the message on err when they are not. Nothing is drawn or written.
int checkRenderArgs(const std::vector<std::string>& args, std::ostream& err);

}  // namespace quill
