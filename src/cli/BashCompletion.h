#pragma once
// The bash completion of quillora-render, made from its option table (the build installs
// what --bash-completion prints).
#include <string>

namespace quill {

// A bash script that completes every option of --help and the values they take: files of
// the right type, folders, style names, path generators and the names of settings.
std::string bashCompletion();

}  // namespace quill
