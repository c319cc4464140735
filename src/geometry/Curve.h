#pragma once
// A path: an ordered list of points, with its path file (".curve").
#include <string>
#include <vector>

#include "geometry/Coord.h"

namespace quill {

class AtomicFile;

class kCurve {
public:
    std::vector<kCoord> Points;

    int GetLength() const { return static_cast<int>(Points.size()); }
    double GetXofI(int i) const { return Points[static_cast<std::size_t>(i)].X; }
    double GetYofI(int i) const { return Points[static_cast<std::size_t>(i)].Y; }
    int AddPoint(double x, double y);
    int AppendCoord(const kCoord& p);
    void Empty() { Points.clear(); }

    // Replaces the points by those of a path file. A missing file, or a name that is not a
    // regular file (a folder, a pipe, a device), changes nothing. A line
    // that is not a number throws ConversionError, keeping the points read before it; other
    // file failures throw FileError. An empty name means "test.txt".
    void Load(const std::string& fileName, char decimalSeparator);
    // Writes the path file (CR LF lines); fewer than two points writes nothing at all.
    // Failures throw FileError. An empty name means "test.txt".
    void Spam(const std::string& fileName, char decimalSeparator) const;
    // Opens the file and writes the path file into it, for the caller to commit (with the
    // other files of a save). Throws FileError naming the file.
    void WriteInto(AtomicFile& file, char decimalSeparator) const;
};

}  // namespace quill
