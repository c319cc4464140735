#include "geometry/Curve.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<kCoord> pointsOf(const kCurve& c) {
    return c.Points;
}

bool samePoints(const std::vector<kCoord>& a, const std::vector<kCoord>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].X != b[i].X || a[i].Y != b[i].Y) return false;
    return true;
}

struct LoadCase {
    const char* name;
    std::string bytes;
    std::vector<kCoord> points;
    const char* error;  // nullptr when the load succeeds
};

const LoadCase kLoads[] = {
    {"empty_file", "", {}, nullptr},
    {"crlf_lines", "1\r\n2\r\n-0.5\r\n3E-5\r\n", {{1, 2}, {-0.5, 3e-5}}, nullptr},
    {"lf_lines", "1\n2\n-0.5\n3E-5\n", {{1, 2}, {-0.5, 3e-5}}, nullptr},
    {"no_final_line_end", "1\r\n2\r\n3\r\n4", {{1, 2}, {3, 4}}, nullptr},
    {"spaces_and_sign", "  +1.5 \n-2e1\n", {{1.5, -20}}, nullptr},
    {"extra_empty_line", "1\r\n2\r\n\r\n", {{1, 2}}, "'' is not a valid floating point value"},
    {"odd_line_count", "1\n2\n3\n", {{1, 2}}, "'' is not a valid floating point value"},
    {"garbage_line", "1\n2\nabc\n4\n5\n6\n", {{1, 2}}, "'abc' is not a valid floating point value"},
    {"nan", "nan\n1\n", {}, "'nan' is not a valid floating point value"},
    {"inf", "1\ninf\n", {}, "'inf' is not a valid floating point value"},
    {"overflow", "1\n2\n1e400\n0\n", {{1, 2}}, "'1e400' is not a valid floating point value"},
    {"other_separator", "1,5\n2\n", {}, "'1,5' is not a valid floating point value"},
};

TEST(CurveLoad, ReadsPointsOrStopsAtTheFirstBadLine) {
    TempDir dir;
    for (const LoadCase& c : kLoads) {
        const std::string file = dir.file(std::string(c.name) + ".curve");
        writeBytes(file, c.bytes);
        kCurve curve;
        curve.AddPoint(9, 9);  // replaced by the load, whatever it finds
        if (c.error) {
            try {
                curve.Load(file, '.');
                ADD_FAILURE() << c.name << ": no error";
            } catch (const ConversionError& e) {
                EXPECT_EQ(std::string(e.what()), c.error) << c.name;
            }
        } else {
            EXPECT_NO_THROW(curve.Load(file, '.')) << c.name;
        }
        EXPECT_TRUE(samePoints(pointsOf(curve), c.points)) << c.name;
    }
}

// Only a regular file is loaded; a pipe would otherwise block the reader for good.
TEST(CurveLoad, NameThatIsNoFileLeavesThePath) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder.curve");
    ASSERT_EQ(::mkfifo(dir.file("pipe.curve").c_str(), 0600), 0);
    for (const char* name : {"absent.curve", "folder.curve", "pipe.curve"}) {
        kCurve curve;
        curve.AddPoint(1, 2);
        EXPECT_NO_THROW(curve.Load(dir.file(name), '.')) << name;
        EXPECT_TRUE(samePoints(curve.Points, {{1, 2}})) << name;
    }
}

TEST(CurveLoad, LongBadLineIsCutInTheMessage) {
    TempDir dir;
    const std::string file = dir.file("long.curve");
    writeBytes(file, std::string(100000, '7') + "x\n1\n");
    kCurve curve;
    try {
        curve.Load(file, '.');
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "'" + std::string(200, '7') + "...' is not a valid floating point value");
    }
}

TEST(CurveSpam, WritesTwoLinesPerPointWithCrLf) {
    TempDir dir;
    const std::string file = dir.file("two.curve");
    kCurve curve;
    curve.AddPoint(2, -1.5);
    curve.AddPoint(0.25, 0);
    curve.Spam(file, '.');
    EXPECT_EQ(readBytes(file), "2\r\n-1.5\r\n0.25\r\n0\r\n");
    curve.Spam(file, ',');
    EXPECT_EQ(readBytes(file), "2\r\n-1,5\r\n0,25\r\n0\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "no temporary file is left beside it";
}

TEST(CurveSpam, FewerThanTwoPointsLeaveTheFileUntouched) {
    TempDir dir;
    const std::string file = dir.file("kept.curve");
    for (int count : {0, 1}) {
        writeBytes(file, "old");
        kCurve curve;
        for (int i = 0; i < count; ++i) curve.AddPoint(i, i);
        curve.Spam(file, '.');
        EXPECT_EQ(readBytes(file), "old") << count << " points";
        curve.Spam(dir.file("new.curve"), '.');
        EXPECT_FALSE(fs::exists(dir.file("new.curve"))) << count << " points";
    }
}

// Rewriting a path file keeps what the user made of it: its permission bits, and a link
// stays a link to the file it names.
TEST(CurveSpam, RewriteKeepsPermissionsAndLinks) {
    TempDir dir;
    kCurve curve;
    curve.AddPoint(1, 1);
    curve.AddPoint(2, 2);
    const std::string real = dir.file("real.curve"), link = dir.file("link.curve");
    writeBytes(real, "old");
    ::chmod(real.c_str(), 0640);
    fs::create_symlink(real, link);
    curve.Spam(link, '.');
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(real), "1\r\n1\r\n2\r\n2\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(CurveSpam, UnwritableFolderThrowsAndKeepsNothing) {
    TempDir dir;
    kCurve curve;
    curve.AddPoint(1, 1);
    curve.AddPoint(2, 2);
    const std::string file = dir.file("missing/folder.curve");
    try {
        curve.Spam(file, '.');
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Saved and reloaded values keep 15 significant digits, tiny ones in scientific form.
TEST(CurveSpam, RoundTripKeepsFifteenDigits) {
    struct Row {
        const char* name;
        double value;
        double reread;
        const char* text;
    };
    const Row rows[] = {
        {"sine_of_pi", std::sin(3.141592653589793), 1.22464679914735e-16, "1.22464679914735E-16"},
        {"sixteen_digits", 0.1234567890123456, 0.123456789012346, "0.123456789012346"},
        {"seventeen_digits", 1.0000000000000002, 1.0, "1"},
        {"exact", -0.75, -0.75, "-0.75"},
    };
    TempDir dir;
    const std::string file = dir.file("round.curve");
    for (char separator : {'.', ','}) {
        kCurve curve;
        for (const Row& r : rows) curve.AddPoint(r.value, r.value);
        curve.Spam(file, separator);
        kCurve back;
        back.Load(file, separator);
        ASSERT_EQ(back.GetLength(), curve.GetLength());
        for (int i = 0; i < back.GetLength(); ++i) {
            EXPECT_EQ(back.GetXofI(i), rows[i].reread) << rows[i].name;
            EXPECT_EQ(back.GetYofI(i), rows[i].reread) << rows[i].name;
        }
        if (separator == '.') {
            EXPECT_EQ(readBytes(file).substr(0, 22), std::string(rows[0].text) + "\r\n");
        }
    }
}

// An empty name means "test.txt" in the current folder, for both directions.
TEST(CurveFile, EmptyNameMeansTestTxt) {
    TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    kCurve curve;
    curve.AddPoint(1, 2);
    curve.AddPoint(3, 4);
    curve.Spam("", '.');
    kCurve back;
    back.Load("", '.');
    fs::current_path(before);
    EXPECT_EQ(readBytes(dir.file("test.txt")), "1\r\n2\r\n3\r\n4\r\n");
    EXPECT_TRUE(samePoints(back.Points, curve.Points));
}

// The squares are formed at extended precision, so they neither overflow nor underflow.
TEST(Coord, Length) {
    EXPECT_EQ(kCoord(3, 4).Length(), 5.0);
    EXPECT_EQ(kCoord(0, 0).Length(), 0.0);
    EXPECT_DOUBLE_EQ(kCoord(1e200, -1e200).Length(), 1.4142135623730951e200);
    EXPECT_DOUBLE_EQ(kCoord(3e-200, 4e-200).Length(), 5e-200);
}

TEST(Curve, AddAndAppendReturnTheCount) {
    kCurve curve;
    EXPECT_EQ(curve.AddPoint(1, 2), 1);
    EXPECT_EQ(curve.AppendCoord(kCoord(3, 4)), 2);
    EXPECT_EQ(curve.GetXofI(1), 3.0);
    EXPECT_EQ(curve.GetYofI(0), 2.0);
    curve.Empty();
    EXPECT_EQ(curve.GetLength(), 0);
}

}  // namespace
}  // namespace quill
