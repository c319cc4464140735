#pragma once
// The real consumers of a written SVG: xmllint must parse it and rsvg-convert must render it.
// Header-only, so that every test program that writes documents can use it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace quill::test {

inline int runQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

inline ::testing::AssertionResult consumersAccept(const std::string& svgPath) {
    const std::string quoted = "'" + svgPath + "'";
    if (runQuietly("xmllint --noout " + quoted) != 0) {
        return ::testing::AssertionFailure() << "xmllint rejects " << svgPath;
    }
    const std::string png = svgPath + ".png";
    const int rendered = runQuietly("rsvg-convert -o '" + png + "' " + quoted);
    std::remove(png.c_str());
    if (rendered != 0) return ::testing::AssertionFailure() << "rsvg-convert cannot render " << svgPath;
    return ::testing::AssertionSuccess();
}

// The whole file as bytes.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quill::test
