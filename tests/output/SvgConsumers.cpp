/*
 * Runs a written SVG past outside tools. xmllint must parse it, and then rsvg-convert must render
 * it to a PNG next to it. That PNG is deleted whatever the outcome. readBytes returns a file's
 * whole contents.
 */
#include "output/SvgConsumers.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace quill::test {

namespace {

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

int run(const std::string& command) {
    // Output is silenced, and a nonzero status from std::system counts as failure.
    return std::system((command + " >/dev/null 2>&1").c_str());
}

}  // namespace

::testing::AssertionResult consumersAccept(const std::string& svgPath) {
    if (run("xmllint --noout " + quoted(svgPath)) != 0) {
        return ::testing::AssertionFailure() << "xmllint rejects " << svgPath;
    }
    const std::string png = svgPath + ".png";
    const int rendered = run("rsvg-convert -o " + quoted(png) + " " + quoted(svgPath));
    // The PNG is removed before the render status is checked, so a failed render leaves no file
    // behind.
    std::remove(png.c_str());
    if (rendered != 0) return ::testing::AssertionFailure() << "rsvg-convert cannot render " << svgPath;
    return ::testing::AssertionSuccess();
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quill::test
