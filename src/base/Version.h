#pragma once
// The program's version, set once in the top CMakeLists.txt project() and shown by both programs.
#include <string_view>

namespace quill {

std::string_view programVersion();

}  // namespace quill
