// Feeds arbitrary bytes to the path-file reader and to the number syntax: neither may
// crash, hang or read outside its input, and whatever loads must write and load back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "geometry/Curve.h"

namespace {

const std::string& scratchFile() {
    static const std::string name = quill::fuzz::scratchFolder("curve") + "/path.curve";
    return name;
}

void writeFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

void checkNumber(std::string_view text, char separator) {
    const std::optional<double> v = quill::parseNumber(text, separator);
    if (!v) return;
    // An accepted number is finite and its path text reads back to itself.
    const std::string written = quill::formatPathNumber(*v, separator);
    const std::optional<double> again = quill::parseNumber(written, separator);
    if (!again || quill::formatPathNumber(*again, separator) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkNumber(text, '.');
    checkNumber(text, ',');

    writeFile(scratchFile(), data, size);
    quill::kCurve curve;
    try {
        curve.Load(scratchFile(), '.');
    } catch (const quill::QuillError&) {
        // A bad line keeps the points read before it; they must still save and reload.
    }
    if (curve.GetLength() >= 2) {
        curve.Spam(scratchFile(), '.');
        quill::kCurve back;
        back.Load(scratchFile(), '.');
        if (back.GetLength() != curve.GetLength()) std::abort();
    }
    std::remove(scratchFile().c_str());
    return 0;
}
