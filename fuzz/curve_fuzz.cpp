// Feeds arbitrary bytes to the path-file reader and to the number syntax: neither may
// crash, hang or read outside its input, and whatever loads must write and load back. The
// reader in pieces and the number texts must also give exactly what the code they replaced
// gave (tests/support's reference), for any bytes and any cut.
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "geometry/Curve.h"
#include "geometry/PathText.h"
#include "support/PathFileReference.h"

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

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The text read in two pieces cut at the given place, against the old whole-text reader.
void checkReader(std::string_view text, char separator, std::size_t cut) {
    // A line past kLongestNumberLine is refused by the reader and not by the old one.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lf = std::min(text.find('\n', start), text.size());
        if (lf - start > quill::kLongestNumberLine) return;
        start = lf + 1;
    }
    const quill::reference::LoadResult expected = quill::reference::loadText(text, separator);
    quill::PathTextReader reader(separator);
    cut = std::min(cut, text.size());
    reader.feed(text.substr(0, cut));
    reader.feed(text.substr(cut));
    reader.finish();
    const std::vector<quill::kCoord>& got = reader.points();
    if (got.size() != expected.points.size() || reader.failed() != expected.badLine.has_value()) std::abort();
    for (std::size_t i = 0; i < got.size(); ++i)
        if (!sameBits(got[i].X, expected.points[i].X) || !sameBits(got[i].Y, expected.points[i].Y))
            std::abort();
    if (expected.badLine &&
        (reader.badLine() != *expected.badLine || reader.badLineNumber() != expected.line))
        std::abort();
}

// Every double's text, the one the old formatter wrote.
void checkFormat(double v) {
    for (char separator : {'.', ','})
        if (quill::formatPathNumber(v, separator) != quill::reference::formatPathNumber(v, separator))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkNumber(text, '.');
    checkNumber(text, ',');
    const std::size_t cut = size > 0 ? data[0] * size / 256 : 0;
    checkReader(text, '.', cut);
    checkReader(text, ',', size - cut);
    for (std::size_t at = 0; at + 8 <= size && at < 64; at += 8) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, data + at, 8);
        checkFormat(std::bit_cast<double>(bits));
    }
    if (const std::optional<double> v = quill::parseNumber(text, '.')) checkFormat(*v);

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
