#pragma once
// The renderer's files: the window's own, decided the same way as the window decides them.
#include <string>

#include "base/FileLocations.h"

namespace quill {

// exeDir is the renderer's folder; the window beside it names its files "quillora".
FileLocations renderFiles(const std::string& exeDir);

}  // namespace quill
