#pragma once
// The text of a path file, read and written in pieces: two lines per point (x, then y), each
// a number in the path-file form with the locale's separator, lines ended by LF or CR LF.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/Coord.h"

namespace quill {

// The most points a path file may hold: far beyond any path drawn or made by hand, and a
// bound on the memory a file can claim (16 bytes a point).
constexpr std::size_t kMaxPathPoints = 1000000;
// Reads the text as it arrives, in pieces cut anywhere. A line that is not a number stops the
// reading, keeping the points before it; a last x without its y meets an empty line. A point
// beyond kMaxPathPoints stops it too (tooManyPoints()).
class PathTextReader {
public:
    explicit PathTextReader(char decimalSeparator);

    void reserve(std::size_t points);
    void feed(std::string_view piece);
    // The end of the text: the last line may lack its line end.
    void finish();

    bool failed() const { return failed_; }
    bool tooManyPoints() const { return tooMany_; }
    // The line that is not a number, as a message shows it (control characters escaped, cut
    // after 200 bytes).
    const std::string& badLine() const { return badLine_; }
    // The number of the line that stopped the reading, from 1.
    std::size_t badLineNumber() const { return badLineNumber_; }
    std::vector<kCoord>& points() { return points_; }

private:
    void readLines(const char* p, const char* end);
    bool readLine(std::string_view line);
    // Stops the reading when the points have passed kMaxPathPoints.
    bool overLimit();
    // Stops the reading at a line too long to be a number.
    void stopAtLongLine();
    void take(double v);

    char separator_;
    bool plainSeparator_;
    std::vector<kCoord> points_;
    std::string carry_;  // the start of a line cut by the end of a piece
    double x_ = 0;
    bool haveX_ = false;
    bool failed_ = false;
    bool tooMany_ = false;
    std::string badLine_;
    std::size_t badLineNumber_ = 0;
};

// Hands the text of the points to put in blocks of about blockBytes (CR LF lines), and
// returns 0, or put's first nonzero answer, at which it stops.
int writePathText(const std::vector<kCoord>& points, char decimalSeparator, std::size_t blockBytes,
                  const std::function<int(std::string_view)>& put);

}  // namespace quill
