#include "cli/RenderFiles.h"

namespace quill {

FileLocations renderFiles(const std::string& exeDir) {
    return locateFiles(exeDir, "quillora", Environment::fromProcess());
}

}  // namespace quill
