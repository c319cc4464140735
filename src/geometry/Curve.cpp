#include "geometry/Curve.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "geometry/PathText.h"

namespace quill {

namespace {

std::string fileNameOrDefault(const std::string& fileName) {
    return fileName.empty() ? "test.txt" : fileName;
}

constexpr std::size_t kPieceBytes = std::size_t{1} << 18;  // read a piece at a time
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;  // written a block at a time
constexpr const char* kMaxPathPointsText = "1,000,000";    // kMaxPathPoints as a message shows it

// Room for the points of the whole file, judged from its first piece with a margin, since
// running out means copying every point read so far (room never touched costs nothing).
std::size_t expectedPoints(std::string_view firstPiece, std::size_t fileBytes) {
    const auto lines = static_cast<std::size_t>(std::count(firstPiece.begin(), firstPiece.end(), '\n'));
    const std::size_t pointsSeen = lines / 2 + 1;  // two lines a point, and one cut short
    if (firstPiece.size() >= fileBytes) return pointsSeen;
    const double scale = static_cast<double>(fileBytes) / static_cast<double>(firstPiece.size());
    const auto expected = static_cast<std::size_t>(static_cast<double>(pointsSeen) * scale * 1.25) + 1;
    return std::min(expected, fileBytes / 3 + 1);  // a point takes at least "0\n0\n"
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
    // Read to the end before the path changes: a file that cannot be read leaves the path as
    // it was, even when a line before the failure was not a number.
    PathTextReader reader(decimalSeparator);
    std::size_t fileBytes = 0;
    bool first = true;
    int err = 0;
    const ReadOutcome outcome = readRegularFileInPieces(
        name, kPieceBytes,
        [&](std::string_view piece) {
            if (first) reader.reserve(std::min(expectedPoints(piece, fileBytes), kMaxPathPoints + 1));
            first = false;
            reader.feed(piece);
        },
        fileBytes, err);
    switch (outcome) {
        case ReadOutcome::Missing:
            return;
        case ReadOutcome::Unreadable:
            throw FileError(ioErrorText(name, err));
        case ReadOutcome::Read:
            break;
    }
    reader.finish();
    // A file beyond the limit is refused whole: the path stays as it was.
    if (reader.tooManyPoints())
        throw FileError("The path file " + name + " has more than " + kMaxPathPointsText +
                        " points, the most a path may have");
    Points = std::move(reader.points());
    if (reader.failed()) throw ConversionError::atLine(reader.badLine(), name, reader.badLineNumber());
}

void kCurve::Spam(const std::string& fileName, char decimalSeparator) const {
    if (Points.size() < 2) return;
    // Written beside the name and renamed over it: a failed write never leaves half a path.
    const std::string name = fileNameOrDefault(fileName);
    AtomicFile file(name);
    WriteInto(file, decimalSeparator);
    if (const int err = file.commit()) throw FileError(ioErrorText(name, err));
}

void kCurve::WriteInto(AtomicFile& file, char decimalSeparator) const {
    const std::string name = file.target();
    int err = file.open();
    if (!err)
        err = writePathText(Points, decimalSeparator, kBlockBytes,
                            [&file](std::string_view block) { return file.write(block); });
    if (err) throw FileError(ioErrorText(name, err));
}

}  // namespace quill
