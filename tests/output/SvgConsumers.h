#pragma once
// The real consumers of a written SVG: xmllint must parse it and rsvg-convert must render it.
#include <gtest/gtest.h>

#include <string>

namespace quill::test {

::testing::AssertionResult consumersAccept(const std::string& svgPath);

// The whole file as bytes.
std::string readBytes(const std::string& path);

}  // namespace quill::test
