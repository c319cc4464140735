#include "geometry/Curve.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "base/NumberText.h"

namespace quill {

namespace {

std::string fileNameOrDefault(const std::string& fileName) {
    return fileName.empty() ? "test.txt" : fileName;
}

// The next line of the text from pos (LF ends it, a CR just before the end is dropped);
// at the end of the text the line is empty.
std::string_view nextLine(std::string_view text, std::size_t& pos) {
    const std::size_t start = std::min(pos, text.size());
    std::size_t end = text.find('\n', start);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    return text.substr(start, end - start);
}

// A line too long to show whole is cut in the message, so that the message box stays usable.
std::string lineForMessage(std::string_view line) {
    constexpr std::size_t kShown = 200;
    if (line.size() <= kShown) return std::string(line);
    return std::string(line.substr(0, kShown)) + "...";
}

double lineToReal(std::string_view line, char separator) {
    const std::optional<double> value = parseNumber(line, separator);
    if (!value) throw ConversionError(lineForMessage(line));
    return *value;
}

}  // namespace

int kCurve::AddPoint(double x, double y) {
    Points.emplace_back(x, y);
    return GetLength();
}

int kCurve::AppendCoord(const kCoord& p) {
    Points.push_back(p);
    return GetLength();
}

void kCurve::Load(const std::string& fileName, char decimalSeparator) {
    const std::string name = fileNameOrDefault(fileName);
    // Only a regular file is a path file: a folder counts as no file, and a pipe or a device
    // could block the reader or never end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) return;
    // Read before emptying: a file that cannot be read leaves the path as it was.
    std::string bytes;
    int err = 0;
    switch (readRegularFile(name, bytes, err)) {
        case ReadOutcome::Missing:
            return;
        case ReadOutcome::Unreadable:
            throw FileError(ioErrorText(name, err));
        case ReadOutcome::Read:
            break;
    }
    const std::string_view text(bytes);
    Empty();
    Points.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) / 2 + 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const double x = lineToReal(nextLine(text, pos), decimalSeparator);
        const double y = lineToReal(nextLine(text, pos), decimalSeparator);
        AddPoint(x, y);
    }
}

void kCurve::Spam(const std::string& fileName, char decimalSeparator) const {
    if (Points.size() < 2) return;
    const std::string name = fileNameOrDefault(fileName);
    std::string text;
    text.reserve(Points.size() * 48);
    for (const kCoord& p : Points) {
        text += formatPathNumber(p.X, decimalSeparator);
        text += "\r\n";
        text += formatPathNumber(p.Y, decimalSeparator);
        text += "\r\n";
    }
    // Written beside the name and renamed over it: a failed write never leaves half a path.
    if (const int err = writeFileAtomically(name, text)) throw FileError(ioErrorText(name, err));
}

}  // namespace quill
