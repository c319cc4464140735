#pragma once
// Files written and read whole by the tests of the file writers.
#include <fstream>
#include <string>

#include "base/FileIo.h"

namespace quill::test {

inline void put(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The file's bytes, or "<none>" where there is no regular file to read.
inline std::string contents(const std::string& file) {
    std::string out;
    int err = 0;
    return readRegularFile(file, out, err) == ReadOutcome::Read ? out : "<none>";
}

}  // namespace quill::test
