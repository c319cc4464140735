#include "base/Version.h"

namespace quill {

// QUILL_VERSION comes from the build (project(... VERSION ...)), on this file alone, so that a
// new version rebuilds one file.
std::string_view programVersion() {
    return QUILL_VERSION;
}

}  // namespace quill
