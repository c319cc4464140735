#include "geometry/PathText.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "base/NumberText.h"

namespace quill {

namespace {

// A line too long to show whole is cut in the message, so that the message box stays usable;
// control characters (a NUL would end the message) are written as \xNN.
std::string lineForMessage(std::string_view line) {
    constexpr std::size_t kShown = 200;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char ch : line.substr(0, kShown)) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        } else {
            shown += ch;
        }
    }
    if (line.size() > kShown) shown += "...";
    return shown;
}

// readPlainNumberLine stops at characters of the number syntax and at line ends; a separator
// that is one of them is left to parseNumber.
bool plainSeparator(char c) {
    return std::strchr("0123456789+-Ee \r\n", c) == nullptr;
}

std::string_view withoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

PathTextReader::PathTextReader(char decimalSeparator)
    : separator_(decimalSeparator), plainSeparator_(plainSeparator(decimalSeparator)) {}

void PathTextReader::reserve(std::size_t points) {
    points_.reserve(points);
    // Large pages for a large path: a fault per 4 KB page costs more than reading the numbers.
    // A hint only, on the whole large pages inside the room; without it the pages are small.
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(points_.data());
    const std::uintptr_t end = begin + points_.capacity() * sizeof(kCoord);
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = end & ~(kLargePage - 1);
#if defined(MADV_HUGEPAGE)
    // The page-aligned addresses are worked out as integers; madvise takes them back as a pointer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

void PathTextReader::take(double v) {
    if (!haveX_) {
        x_ = v;
        haveX_ = true;
        return;
    }
    points_.emplace_back(x_, v);
    haveX_ = false;
}

bool PathTextReader::readLine(std::string_view line) {
    const std::optional<double> value =
        line.size() > kLongestNumberLine ? std::nullopt : parseNumber(line, separator_);
    if (!value) {
        failed_ = true;
        badLine_ = lineForMessage(line);
        badLineNumber_ = points_.size() * 2 + (haveX_ ? 1 : 0) + 1;
        return false;
    }
    take(*value);
    return true;
}

void PathTextReader::stopAtLongLine() {
    // No number takes this many characters: the line is refused before it is held whole, so
    // that the memory a file claims follows its points, not its longest line.
    if (carry_.size() <= kLongestNumberLine) return;
    failed_ = true;
    badLine_ = lineForMessage(carry_);
    badLineNumber_ = points_.size() * 2 + (haveX_ ? 1 : 0) + 1;
    carry_.clear();
    carry_.shrink_to_fit();
}

bool PathTextReader::overLimit() {
    if (points_.size() <= kMaxPathPoints) return false;
    // The point past the limit is not kept: the reading stops at its first line.
    points_.resize(kMaxPathPoints);
    failed_ = tooMany_ = true;
    badLineNumber_ = kMaxPathPoints * 2 + 1;
    return true;
}

// The lines from p to end, which is just after a '\n': runs of numbers in the plain form a
// batch at a time, any other line alone.
void PathTextReader::readLines(const char* p, const char* end) {
    constexpr std::size_t kBatch = 256;
    double values[kBatch];
    while (p < end) {
        if (plainSeparator_) {
            const std::size_t count = readPlainNumberLines(p, end, separator_, values, kBatch);
            std::size_t i = 0;
            if (haveX_ && count > 0) {
                points_.emplace_back(x_, values[0]);
                haveX_ = false;
                i = 1;
            }
            for (; i + 1 < count; i += 2) points_.emplace_back(values[i], values[i + 1]);
            if (i < count) take(values[i]);
            if (overLimit()) return;
            if (count == kBatch || p == end) continue;
        }
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const std::string_view line(p, static_cast<std::size_t>(lf - p));
        p = lf + 1;
        if (!readLine(withoutCarriageReturn(line)) || overLimit()) return;
    }
}

void PathTextReader::feed(std::string_view piece) {
    if (failed_ || piece.empty()) return;
    const char* p = piece.data();
    const char* end = p + piece.size();
    if (!carry_.empty()) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', piece.size()));
        if (!lf) {
            carry_.append(p, end);
            stopAtLongLine();
            return;
        }
        carry_.append(p, lf + 1);
        readLines(carry_.data(), carry_.data() + carry_.size());
        carry_.clear();
        if (failed_) return;
        p = lf + 1;
    }
    const char* lastLf = static_cast<const char*>(::memrchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!lastLf) {
        carry_.assign(p, end);
        stopAtLongLine();
        return;
    }
    readLines(p, lastLf + 1);
    if (!failed_) carry_.assign(lastLf + 1, end);
}

void PathTextReader::finish() {
    if (failed_) return;
    if (!carry_.empty()) {
        const std::string last = std::move(carry_);
        carry_.clear();
        if (!readLine(withoutCarriageReturn(last)) || overLimit()) return;
    }
    // An x without its y: the y is read from the empty end of the text.
    if (haveX_ && readLine(std::string_view())) overLimit();
}

int writePathText(const std::vector<kCoord>& points, char decimalSeparator, std::size_t blockBytes,
                  const std::function<int(std::string_view)>& put) {
    constexpr std::size_t kPointRoom = 2 * (kPathNumberRoom + 2);
    const std::size_t size = blockBytes + kPointRoom;
    const auto block = std::make_unique_for_overwrite<char[]>(size);
    char* const start = block.get();
    char* const full = start + blockBytes;
    char* at = start;
    for (const kCoord& p : points) {
        at = writePathNumber(at, p.X, decimalSeparator);
        *at++ = '\r';
        *at++ = '\n';
        at = writePathNumber(at, p.Y, decimalSeparator);
        *at++ = '\r';
        *at++ = '\n';
        if (at >= full) {
            if (const int err = put(std::string_view(start, static_cast<std::size_t>(at - start))))
                return err;
            at = start;
        }
    }
    if (at > start) return put(std::string_view(start, static_cast<std::size_t>(at - start)));
    return 0;
}

}  // namespace quill
