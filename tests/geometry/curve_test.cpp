/*
 * Checks reading and writing path files. kCurve::Load reads lines in turn as X and Y with a given
 * decimal separator and throws ConversionError, naming the file and line, at the first bad line,
 * keeping the complete points read before it. kCurve::Spam writes two CRLF-ended lines per point
 * and leaves the old file whole when writing fails. The streaming PathTextReader and the block
 * writer writePathText are compared with reference::loadText and reference::spamText on edge texts
 * and random texts, fed in pieces of many sizes. Further tests cover the point limit, message
 * cutting and escaping, permissions and links, the empty file name, and kCoord and kCurve basics.
 */
#include "geometry/Curve.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/NumberText.h"
#include "geometry/PathText.h"
#include "support/FakeHost.h"
#include "support/FileSizeLimit.h"
#include "support/PathFileReference.h"
#include "support/RandomDoubles.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Binary mode writes the bytes as given, with no line-end translation.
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

// Compares with ==, so 0 and -0 count as the same.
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
    // Lines are counted from 1.
    int line;           // the line the error names
};

// A point is kept only when both its lines read as numbers. A final line end after an odd count
// leaves an empty fourth line that is refused. nan, inf, an overflowing exponent and a comma under
// '.' are all refused.
const LoadCase kLoads[] = {
    {"empty_file", "", {}, nullptr, 0},
    {"crlf_lines", "1\r\n2\r\n-0.5\r\n3E-5\r\n", {{1, 2}, {-0.5, 3e-5}}, nullptr, 0},
    {"lf_lines", "1\n2\n-0.5\n3E-5\n", {{1, 2}, {-0.5, 3e-5}}, nullptr, 0},
    {"no_final_line_end", "1\r\n2\r\n3\r\n4", {{1, 2}, {3, 4}}, nullptr, 0},
    {"spaces_and_sign", "  +1.5 \n-2e1\n", {{1.5, -20}}, nullptr, 0},
    {"extra_empty_line", "1\r\n2\r\n\r\n", {{1, 2}}, "'' is not a valid floating point value", 3},
    {"odd_line_count", "1\n2\n3\n", {{1, 2}}, "'' is not a valid floating point value", 4},
    {"garbage_line", "1\n2\nabc\n4\n5\n6\n", {{1, 2}}, "'abc' is not a valid floating point value", 3},
    {"nan", "nan\n1\n", {}, "'nan' is not a valid floating point value", 1},
    {"inf", "1\ninf\n", {}, "'inf' is not a valid floating point value", 2},
    {"overflow", "1\n2\n1e400\n0\n", {{1, 2}}, "'1e400' is not a valid floating point value", 3},
    {"other_separator", "1,5\n2\n", {}, "'1,5' is not a valid floating point value", 1},
};

TEST(CurveLoad, ReadsPointsOrStopsAtTheFirstBadLine) {
    TempDir dir;
    for (const LoadCase& c : kLoads) {
        const std::string file = dir.file(std::string(c.name) + ".curve");
        writeBytes(file, c.bytes);
        kCurve curve;
        // Load replaces this point with what it reads, even when it stops on an error.
        curve.AddPoint(9, 9);  // replaced by the load, whatever it finds
        if (c.error) {
            try {
                curve.Load(file, '.');
                ADD_FAILURE() << c.name << ": no error";
            } catch (const ConversionError& e) {
                // The message quotes the line, then adds a line break and "File: <path>, line N".
                EXPECT_EQ(std::string(e.what()),
                          std::string(c.error) + "\nFile: " + file + ", line " + std::to_string(c.line))
                    << c.name;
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
    // mkfifo makes a named pipe in the temporary folder.
    ASSERT_EQ(::mkfifo(dir.file("pipe.curve").c_str(), 0600), 0);
    for (const char* name : {"absent.curve", "folder.curve", "pipe.curve"}) {
        kCurve curve;
        curve.AddPoint(1, 2);
        // An absent name, a folder and a pipe all load without an error and leave the points as
        // they were.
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
        // Only the first 200 characters of the bad line are quoted, followed by "...".
        EXPECT_EQ(std::string(e.what()), "'" + std::string(200, '7') +
                                             "...' is not a valid floating point value\nFile: " + file +
                                             ", line 1");
    }
}

// A quoted line shows its control characters escaped, so that a NUL cannot cut the message
// short; a line too long to be a number is refused before it is held whole.
TEST(CurveLoad, BadLinesAreQuotedEscapedAndCut) {
    TempDir dir;
    const struct {
        std::string bytes;
        std::string shown;
        int line;
    } rows[] = {
        {std::string("1\n2\n3\na\0b\x1b\n", 11), "a\\x00b\\x1b", 4},
        {"1\n" + std::string(1 << 20, ' ') + "\n", std::string(200, ' ') + "...", 2},
        // Over-long with a number at its end: refused all the same.
        {"1\n2\n" + std::string(1 << 17, ' ') + "5\n6\n", std::string(200, ' ') + "...", 3},
    };
    for (const auto& row : rows) {
        const std::string file = dir.file("bad.curve");
        writeBytes(file, row.bytes);
        kCurve curve;
        try {
            curve.Load(file, '.');
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + row.shown +
                                                 "' is not a valid floating point value\nFile: " + file +
                                                 ", line " + std::to_string(row.line));
        }
    }
}

// A path file holds at most kMaxPathPoints points: one more is refused with a message that
// says the limit, and the path stays as it was.
TEST(CurveLoad, APathFileHoldsAtMostAMillionPoints) {
    TempDir dir;
    std::string text;
    // Exactly the limit loads.
    for (std::size_t i = 0; i < kMaxPathPoints; ++i) text += "1\n2\n";
    const std::string file = dir.file("many.curve");
    writeBytes(file, text);
    kCurve curve;
    ASSERT_NO_THROW(curve.Load(file, '.'));
    EXPECT_EQ(curve.Points.size(), kMaxPathPoints);
    // One more point than the limit.
    writeBytes(file, text + "3\n4\n");
    curve.Points = {{5, 6}};
    try {
        curve.Load(file, '.');
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The path file " + file + " has more than 1,000,000 points, the most a path may have");
    }
    // The refused load leaves the earlier point in place.
    EXPECT_TRUE(samePoints(curve.Points, {{5, 6}}));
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
    // The separator changes only the decimal point; line ends stay CRLF.
    EXPECT_EQ(readBytes(file), "2\r\n-1,5\r\n0,25\r\n0\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "no temporary file is left beside it";
}

TEST(CurveSpam, FewerThanTwoPointsLeaveTheFileUntouched) {
    TempDir dir;
    const std::string file = dir.file("kept.curve");
    // With 0 or 1 point, Spam neither rewrites an existing file nor creates a new one.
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
    // Writing goes through the link to its target.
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
        // The folder does not exist, so no file can be made there.
        curve.Spam(file, '.');
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    // No temporary file is left behind after the failure.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Points equal bit for bit (negative zero is not zero here).
bool sameBits(const std::vector<kCoord>& a, const std::vector<kCoord>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint64_t>(a[i].X) != std::bit_cast<std::uint64_t>(b[i].X) ||
            std::bit_cast<std::uint64_t>(a[i].Y) != std::bit_cast<std::uint64_t>(b[i].Y))
            return false;
    return true;
}

// The text read through PathTextReader in pieces of the given sizes (the last repeated).
reference::LoadResult readInPieces(std::string_view text, char separator,
                                   const std::vector<std::size_t>& sizes) {
    PathTextReader reader(separator);
    std::size_t at = 0;
    for (std::size_t i = 0; at < text.size(); ++i) {
        // Each piece is at least one byte. Past the end of the list the last size repeats, so
        // sizes {3, 10} on 25 bytes give pieces of 3, 10, 10 and 2.
        const std::size_t size = std::max<std::size_t>(1, sizes[std::min(i, sizes.size() - 1)]);
        reader.feed(text.substr(at, size));
        at += size;
    }
    // finish follows the last piece so that a final line without a line end is read too.
    reader.finish();
    // badLine and line are filled in only when the reader failed.
    reference::LoadResult out{reader.points(), std::nullopt};
    if (reader.failed()) {
        out.badLine = reader.badLine();
        out.line = reader.badLineNumber();
    }
    return out;
}

void expectSame(const reference::LoadResult& got, const reference::LoadResult& expected,
                const std::string& what) {
    EXPECT_TRUE(sameBits(got.points, expected.points)) << what;
    EXPECT_EQ(got.badLine, expected.badLine) << what;
    EXPECT_EQ(got.line, expected.line) << what;
}

// Texts at the edges of what a path file is, each read whole, cut at every place, and byte by
// byte, against the reader the program had before.
TEST(PathText, EdgeTextsAsTheReferenceReadsThem) {
    // 5000 digits, longer than the 200 characters a message quotes.
    const std::string longDigits(5000, '3');
    const std::string texts[] = {
        "",
        "\n",
        "\r\n",
        "\r",
        "1",
        "1\n",
        "1\r\n2",
        "1\n2\n",
        "1\n2",
        "1\n2\r",
        "1\r\n2\r\n",
        "1\n2\n\n",
        "\n1\n2\n",
        "1\n\n2\n",
        "1\n2\n3\n",
        "1\n2\n3",
        "1\n2\n3\n4",
        "1\r\r\n2\r\n",
        "1\r2\n3\n",
        "1\n\r2\n",
        " 1 \n  -2  \r\n",
        "\t1\n2\n",
        "+1\n+.5\n",
        "-0\n-0.0\n",
        "+\n1\n",
        "-\n1\n",
        ".\n1\n",
        ",\n1\n",
        "5.\n.5\n",
        "5,\n,5\n",
        "1.5\n2,5\n",
        "1,5\n2.5\n",
        "007\n000.0100\n",
        "0000000000000000000000000001\n1\n",
        "1e5\n1E-5\n",
        "1e+5\n1e\n",
        "1e-\n1\n",
        "e5\n1\n",
        "1e0005\n2e-0022\n",
        "1e22\n1e23\n",
        "1e-22\n1e-23\n",
        "9007199254740992\n9007199254740993\n",
        "1234567890123456789\n12345678901234567890\n",
        "inf\n1\n",
        "1\nnan\n",
        "INF\n1\n",
        "-Infinity\n1\n",
        "0x10\n1\n",
        "0x1p3\n1\n",
        "1 5\n2\n",
        "1..5\n2\n",
        "1.5.\n2\n",
        "1.5x\n2\n",
        "1\n2x\n",
        "1e400\n2\n",
        "1e-400\n-1e-400\n",
        "1.79769313486232E308\n-1.79769313486232E308\n",
        "1.797693134862321E308\n1\n",
        "0e999999999999999999\n1\n",
        "1\x00\n2\n",
        "\xEF\xBB\xBF"
        "1\n2\n",
        "1\v\n2\n",
        "0." + longDigits + "\n" + longDigits + "\n",
        longDigits + "x\n1\n",
        "1\n2\n" + longDigits,
        "1\r\n2\r\n3\r\n",
        "  \n1\n",
        "1\n  \n",
    };
    // Besides the two real separators, characters of the syntax itself, which the in-place
    // reader leaves to parseNumber.
    for (char separator : {'.', ',', ' ', 'e', '5', '-', '\r', '\n', '\0'}) {
        for (const std::string& text : texts) {
            // The reference's reading of the whole text is what each way of cutting the text must
            // match.
            const reference::LoadResult expected = reference::loadText(text, separator);
            const std::string what = std::string("'") + text.substr(0, 60) + "' with '" + separator + "'";
            expectSame(readInPieces(text, separator, {text.size()}), expected, what + " whole");
            expectSame(readInPieces(text, separator, {1}), expected, what + " byte by byte");
            // Each cut of 1 to 39 bytes is followed by the rest of the text in one piece.
            for (std::size_t cut = 1; cut < std::min<std::size_t>(text.size(), 40); ++cut)
                expectSame(readInPieces(text, separator, {cut, text.size()}), expected, what + " cut");
        }
    }
}

// A random path text: mostly numbers as the program writes them, with others in the forms
// people type, line ends of both kinds, now and then a line that is not a number.
std::string randomPathText(std::mt19937_64& rng, test::RandomDoubles& doubles, char separator, int lines) {
    // pick(n) gives a value in 0..n-1.
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::string text;
    const int lineEnds = pick(3);  // LF, CR LF, or mixed
    for (int i = 0; i < lines; ++i) {
        std::string line;
        switch (pick(40)) {
            case 0:
                line = " " + formatPathNumber(doubles.next(), separator) + "  ";
                break;
            case 1:
                // A leading + and zeros, the forms people type.
                line = "+00" + std::to_string(pick(1000)) + separator + std::to_string(pick(1000));
                break;
            case 2:
                // Exponents up to 339, so some values overflow and are refused.
                line = std::to_string(pick(100000)) + (pick(2) ? "e" : "E-") + std::to_string(pick(340));
                break;
            case 3:
                // Up to 299 digits before the separator.
                line = std::string(static_cast<std::size_t>(pick(300)), '1') + separator + "5";
                break;
            case 4:
                if (pick(20) == 0) {
                    static const char* const kBad[] = {"inf", "", "1x", "0x1", "1,5", "1.5", "-", " "};
                    line = kBad[pick(8)];
                } else {
                    line = formatPathNumber(doubles.next(), separator);
                }
                break;
            default:
                line = formatPathNumber(doubles.next(), separator);
        }
        text += line;
        const bool crlf = lineEnds == 1 || (lineEnds == 2 && pick(2));
        text += crlf ? "\r\n" : "\n";
    }
    // Dropping the last character removes the LF, which leaves a bare CR after a CRLF ending.
    if (pick(3) == 0 && !text.empty()) text.pop_back();  // no final line end (or a bare CR)
    return text;
}

TEST(PathText, RandomTextsAsTheReferenceReadsThem) {
    // Fixed seeds make every round repeat exactly.
    std::mt19937_64 rng(50'000'000);
    test::RandomDoubles doubles(12);
    for (int round = 0; round < 400; ++round) {
        const char separator = (round & 1) ? ',' : '.';
        const std::string text = randomPathText(rng, doubles, separator, 1 + static_cast<int>(rng() % 600));
        std::vector<std::size_t> sizes;
        // Piece sizes mix small pieces of 1..64 bytes with larger ones of up to 4096.
        for (int i = 0; i < 8; ++i) sizes.push_back(1 + rng() % (rng() % 2 ? 64 : 4096));
        expectSame(readInPieces(text, separator, sizes), reference::loadText(text, separator),
                   "round " + std::to_string(round));
    }
}

// Through the file, in the reader's own pieces: a text of several pieces, whole and cut by a
// bad line far into it, gives the reference's points and message.
TEST(CurveLoad, LargeFilesAsTheReferenceReadsThem) {
    TempDir dir;
    const std::string file = dir.file("large.curve");
    std::mt19937_64 rng(3);
    test::RandomDoubles doubles(4);
    std::string text;
    while (text.size() < (3u << 20)) {
        const double v = doubles.next();
        // Values that are not finite are replaced by 1.0, so each line of the good text is a
        // number.
        text += formatPathNumber(std::isfinite(v) ? v : 1.0, ',') + "\r\n";
    }
    std::string bad = text;
    // A 1001-character bad line goes in after the first line end at or past byte 1,500,000.
    bad.insert(bad.find('\n', 1'500'000) + 1, std::string(1000, '9') + "Z\r\n");
    for (const std::string* bytes : {&text, &bad}) {
        writeBytes(file, *bytes);
        const reference::LoadResult expected = reference::loadText(*bytes, ',');
        kCurve curve;
        std::string message;
        try {
            curve.Load(file, ',');
        } catch (const ConversionError& e) {
            message = e.what();
        }
        EXPECT_TRUE(sameBits(curve.Points, expected.points));
        // The message must equal the one ConversionError::atLine builds from the reference's bad
        // line and number, or be empty when the reference found none.
        EXPECT_EQ(message, expected.badLine
                               ? ConversionError::atLine(*expected.badLine, file, expected.line).what()
                               : std::string());
    }
    // Makes sure the text really spans many pieces: more than 50,000 points.
    EXPECT_GT(reference::loadText(text, ',').points.size(), 50'000u);
}

// The block writer against the text the program wrote before, for points of every kind.
TEST(CurveSpam, WritesTheReferenceText) {
    TempDir dir;
    const std::string file = dir.file("random.curve");
    test::RandomDoubles doubles(99);
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kRounds = 3;  // the reference's strings are far slower under the sanitizers
#else
    constexpr int kRounds = 6;
#endif
    for (int round = 0; round < kRounds; ++round) {
        // Round 0 uses two points, the fewest Spam writes; later rounds use 20,000 * round points.
        std::vector<kCoord> points(static_cast<std::size_t>(round == 0 ? 2 : 20'000 * round));
        for (kCoord& p : points) p = kCoord(doubles.next(), doubles.next());
        for (char separator : {'.', ','}) {
            const std::string expected = reference::spamText(points, separator);
            kCurve curve;
            curve.Points = points;
            curve.Spam(file, separator);
            ASSERT_EQ(readBytes(file), expected) << round;
            std::string blocks;
            EXPECT_EQ(writePathText(points, separator, 100,
                                    [&blocks](std::string_view b) {
                                        // A block stays within the 100 asked for plus room for one
                                        // more point, which is two numbers with their line ends.
                                        EXPECT_LE(b.size(), 100 + 2 * (kPathNumberRoom + 2));
                                        blocks += b;
                                        // Returning 0 lets the writing go on.
                                        return 0;
                                    }),
                      0);
            EXPECT_EQ(blocks, expected) << round;
        }
    }
}

// A failed block write stops the writing and keeps the old file: the safe writer's promise.
TEST(CurveSpam, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string file = dir.file("kept.curve");
    writeBytes(file, "old");
    kCurve curve;
    for (int i = 0; i < 200'000; ++i) curve.AddPoint(i, -i);
    {
        // The size limit, 1 MiB, holds only inside this scope, so Spam fails partway through the
        // file.
        test::FileSizeLimit limit(1 << 20);
        EXPECT_THROW(curve.Spam(file, '.'), FileError);
    }
    EXPECT_EQ(readBytes(file), "old");
    // No temporary file is left beside the kept file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    int calls = 0;
    EXPECT_EQ(
        writePathText(curve.Points, '.', 1000, [&calls](std::string_view) { return ++calls == 3 ? 28 : 0; }),
        28);
    EXPECT_EQ(calls, 3);
}

// Saved and reloaded values keep 15 significant digits, tiny ones in scientific form.
TEST(CurveSpam, RoundTripKeepsFifteenDigits) {
    struct Row {
        const char* name;
        double value;
        double reread;
        const char* text;
    };
    // Sixteen digits are rounded to fifteen, and 1.0000000000000002 reads back as 1.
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
            // "1.22464679914735E-16" is 20 characters, plus CR LF makes 22.
            EXPECT_EQ(readBytes(file).substr(0, 22), std::string(rows[0].text) + "\r\n");
        }
    }
}

// An empty name means "test.txt" in the current folder, for both directions.
TEST(CurveFile, EmptyNameMeansTestTxt) {
    TempDir dir;
    const fs::path before = fs::current_path();
    // The current folder is put back before any expectation is checked, so a failure does not
    // leave the process in the temporary folder.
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
    // Squaring 1e200 in double would overflow, yet the length must be sqrt(2) * 1e200.
    EXPECT_DOUBLE_EQ(kCoord(1e200, -1e200).Length(), 1.4142135623730951e200);
    EXPECT_DOUBLE_EQ(kCoord(3e-200, 4e-200).Length(), 5e-200);
}

TEST(Curve, AddAndAppendReturnTheCount) {
    kCurve curve;
    // AddPoint and AppendCoord return the point count after adding.
    EXPECT_EQ(curve.AddPoint(1, 2), 1);
    EXPECT_EQ(curve.AppendCoord(kCoord(3, 4)), 2);
    EXPECT_EQ(curve.GetXofI(1), 3.0);
    EXPECT_EQ(curve.GetYofI(0), 2.0);
    curve.Empty();
    EXPECT_EQ(curve.GetLength(), 0);
}

}  // namespace
}  // namespace quill
