#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/RenderCli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv[0], ec);
    return quill::runRenderCli(args, exe.parent_path().string(), std::cout, std::cerr);
}
