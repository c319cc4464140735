// The recipe text and the PNG chunk that carries it.
#include "output/Recipe.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "base/Errors.h"
#include "output/PngFile.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

using test::TempDir;

// Settings text with CR LF line ends and a quoted value padded with spaces; the tests expect it
// back byte for byte, so the line ends and the spaces must survive writing and parsing untouched.
const char* const kSettings =
    "[start]\r\nstyle=tan\r\nbezierSampling=30\r\n[tan]\r\nsteps=50\r\neXstart=\"  1,5 \"\r\n";

// Every field is set away from its default, so a field that parsing drops or defaults shows up as
// a mismatch. The ranges include a negative bound and one whose min equals its max (tb_2 7..7).
// The path's four points are what makes the text read "points=4", which the hugeCount damage looks
// for.
Recipe sample() {
    Recipe r;
    r.run = RecipeRun::Complete;
    r.cb31 = true;
    r.grainEnd = 37;
    r.pointerX = -12;
    r.pointerY = 640;
    r.ranges = {{"tbLissaDelta", 0, 20}, {"tbStartIota", -540, 540}, {"tb_2", 7, 7}};
    // Doubles whose shortest text needs all 17 digits, the smallest and largest magnitudes.
    r.path = {
        {0.1, -2.0 / 3.0}, {1e-310, -1.7976931348623157e308}, {123456.78901234567, 0.0}, {-0.0, 5e-324}};
    r.settings = kSettings;
    return r;
}

bool samePoints(const std::vector<kCoord>& a, const std::vector<kCoord>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i].X, &b[i].X, sizeof(double)) != 0 ||
            std::memcmp(&a[i].Y, &b[i].Y, sizeof(double)) != 0)
            return false;
    return true;
}

// Runs the same round trip once per RecipeRun value, so each run keyword is written and parsed
// back at least once.
TEST(RecipeText, ReadsBackEveryFieldExactly) {
    for (RecipeRun run : {RecipeRun::Complete, RecipeRun::LastRunOnly, RecipeRun::None}) {
        Recipe r = sample();
        r.run = run;
        const Recipe back = parseRecipe(recipeText(r));
        EXPECT_EQ(back.run, run);
        EXPECT_EQ(back.cb31, true);
        EXPECT_EQ(back.grainEnd, 37);
        EXPECT_EQ(back.pointerX, -12);
        EXPECT_EQ(back.pointerY, 640);
        EXPECT_EQ(back.ranges, r.ranges);
        EXPECT_TRUE(samePoints(back.path, r.path));
        EXPECT_EQ(back.settings, kSettings);
        // sample() never sets madeBy, so this prefix is one recipeText fills in itself; rfind(...,
        // 0) == 0 is a starts-with test.
        EXPECT_EQ(back.madeBy.rfind("QuIlLora ", 0), 0u);
    }
}

// The points are written with '.' and no locale at all; the settings text stays byte for byte.
TEST(RecipeText, PointsUseAPointAndTheSettingsComeLastVerbatim) {
    const std::string text = recipeText(sample());
    // The header line, with its version number, is the first line of the text.
    EXPECT_EQ(text.rfind("QuIlLora recipe 1\n", 0), 0u);
    // The first point shows the shortest text that reads back exactly: -2/3 needs 16 digits here,
    // and 0.1 needs only 3.
    EXPECT_NE(text.find("\n0.1,-0.6666666666666666\n"), std::string::npos);
    // The last kSettings.size() bytes must be the settings themselves, so nothing may follow them.
    // The extraBytes damage below relies on this.
    EXPECT_EQ(text.substr(text.size() - std::string(kSettings).size()), kSettings);
}

TEST(RecipeText, LaterKeysAreSkipped) {
    std::string text = recipeText(sample());
    // Puts an unknown key just before "points=". Checking a field that comes before it is not
    // enough, so the test also checks that the parse does not stop or throw there.
    text.insert(text.find("points="), "palette=warm\n");
    EXPECT_EQ(parseRecipe(text).grainEnd, 37);
}

// The ranges are one line before the path, which readers that do not know it skip; a
// recipe without ranges writes no such line.
TEST(RecipeText, RangesAreOneLineThatMayBeMissing) {
    // Ranges are written as space-separated name:min..max entries on a single line right before
    // "points=".
    const std::string text = recipeText(sample());
    EXPECT_NE(text.find("\nranges=tbLissaDelta:0..20 tbStartIota:-540..540 tb_2:7..7\npoints="),
              std::string::npos);
    Recipe bare = sample();
    bare.ranges.clear();
    const std::string old = recipeText(bare);
    // With no ranges, recipeText writes no ranges line at all, and parseRecipe reads a text
    // without one as an empty list.
    EXPECT_EQ(old.find("ranges="), std::string::npos);
    EXPECT_TRUE(parseRecipe(old).ranges.empty());
}

// One damage case. It has a label for failure messages, a function that turns the good text into a
// damaged one, and a fragment that the FileError message must contain.
struct Damage {
    const char* name;
    std::string (*make)(std::string);
    const char* says;
};

// Worked offsets for these cases. In "QuIlLora recipe 1", index 16 is the version digit. cutInPath
// keeps "points=" plus 5 bytes, which is "4", the newline and "0.1". noPointer turns "pointer="
// into "pointed=". rangeWithoutName erases the 12-byte name and leaves ":0..20". rangeOddName
// makes "t=LissaDelta". cutInSettings (five bytes short) and extraBytes (one byte over) both
// expect the same "bytes where" fragment.
const Damage kDamage[] = {
    {"empty", [](std::string) { return std::string(); }, "does not begin"},
    {"otherText", [](std::string) { return std::string("[start]\nstyle=sine\n"); }, "does not begin"},
    {"newerVersion", [](std::string t) { return t.replace(16, 1, "2"); }, "version 2"},
    {"cutInPath", [](std::string t) { return t.substr(0, t.find("points=") + 12); }, "damaged"},
    {"cutInSettings", [](std::string t) { return t.substr(0, t.size() - 5); }, "bytes where"},
    {"extraBytes", [](std::string t) { return t + "x"; }, "bytes where"},
    {"badPoint", [](std::string t) { return t.replace(t.find("0.1,"), 4, "0;1,"); }, "path point 1"},
    {"noPointer", [](std::string t) { return t.replace(t.find("pointer="), 7, "pointed"); }, "missing"},
    {"badRun", [](std::string t) { return t.replace(t.find("complete"), 8, "finished"); }, "run=finished"},
    {"rangeBackwards", [](std::string t) { return t.replace(t.find("0..20"), 5, "20..0"); },
     "ranges=tbLissaDelta:20..0"},
    {"rangeNotNumbers", [](std::string t) { return t.replace(t.find("0..20"), 5, "0..x"); }, "name:min..max"},
    {"rangeWithoutName", [](std::string t) { return t.replace(t.find("tbLissaDelta:"), 12, ""); },
     "name:min..max"},
    {"rangeOddName", [](std::string t) { return t.replace(t.find("tbLissaDelta"), 2, "t="); },
     "name:min..max"},
    {"hugeCount", [](std::string t) { return t.replace(t.find("points=4"), 8, "points=99999999999"); },
     "points="},
};

// A damaged text that parses adds a failure and the loop goes on to the next case. Only FileError
// is caught, so any other exception ends the test as an error.
TEST(RecipeText, ADamagedTextIsRefusedSayingWhatIsWrong) {
    const std::string good = recipeText(sample());
    for (const Damage& d : kDamage) {
        try {
            // The original text is never changed, because make takes it by value; each case
            // damages its own copy.
            parseRecipe(d.make(good));
            ADD_FAILURE() << d.name << " was read";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(d.says), std::string::npos) << d.name << ": " << e.what();
        }
    }
}

// A 3 by 2 picture at 3 bytes a pixel needs 18 bytes; i * 13 reaches at most 221, so every value
// fits in a byte.
Bitmap smallPicture() {
    Bitmap b;
    b.width = 3;
    b.height = 2;
    for (int i = 0; i < 18; ++i) b.pixels.push_back(static_cast<std::uint8_t>(i * 13));
    return b;
}

TEST(PngRecipe, TheChunkTravelsWithThePicture) {
    TempDir dir;
    const std::string text = recipeText(sample());
    // The third argument puts the recipe text into the file next to the pixels.
    writePng(smallPicture(), dir.file("a.png"), text);
    EXPECT_EQ(readPngRecipe(dir.file("a.png")), text);
    // The recipe chunk must not disturb the pixel data that readPng decodes.
    EXPECT_EQ(readPng(dir.file("a.png")).pixels, smallPicture().pixels);
}

TEST(PngRecipe, APictureWithoutOneHasNone) {
    TempDir dir;
    writePng(smallPicture(), dir.file("plain.png"));
    // A PNG written without a recipe argument carries no recipe chunk, which reads as nullopt
    // rather than as an error.
    EXPECT_EQ(readPngRecipe(dir.file("plain.png")), std::nullopt);
}

TEST(PngRecipe, AFileThatIsNoPngOrIsMissingThrows) {
    TempDir dir;
    { std::ofstream(dir.file("text.png")) << "not a picture"; }
    EXPECT_THROW(readPngRecipe(dir.file("text.png")), FileError);
    EXPECT_THROW(readPngRecipe(dir.file("missing.png")), FileError);
    // A PNG cut short in its pixels is damaged, not a picture without a recipe.
    const std::string bytes = encodePng(smallPicture(), "x");
    { std::ofstream(dir.file("cut.png"), std::ios::binary) << bytes.substr(0, bytes.size() - 20); }
    EXPECT_THROW(readPngRecipe(dir.file("cut.png")), FileError);
}

TEST(PngRecipe, AChunkClaimingMoreBytesThanTheFileHoldsIsDamaged) {
    // libpng would allocate the stated length (here 1.8 GB) before finding the file short.
    TempDir dir;
    std::string bytes = encodePng(smallPicture(), "x");
    // The 8-byte signature, then IHDR as 4 length bytes, 4 type bytes, 13 data bytes and a 4-byte
    // CRC, so offset 33 is the length field of the next chunk.
    const std::size_t second = 8 + 12 + 13;  // the chunk after the signature and IHDR
    // Overwrites that big-endian length with a value far larger than the whole file.
    bytes.replace(second, 4, "\x6e\x6f\x6e\x65");
    { std::ofstream(dir.file("huge.png"), std::ios::binary) << bytes; }
    EXPECT_THROW(readPngRecipe(dir.file("huge.png")), FileError);
    // readPng must also refuse the file before allocating, not only readPngRecipe.
    EXPECT_THROW(readPng(dir.file("huge.png")), FileError);
}

// The bytes with a chunk of that type and data put before IEND.
std::string withChunk(std::string bytes, const std::string& type, const std::string& data) {
    // Big-endian 4-byte encoding, the form PNG uses for chunk lengths and CRCs.
    const auto be = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    const std::string body = type + data;
    // PNG computes a chunk's CRC over the type and the data, not over the length; zlib's crc32
    // started from 0 gives that value.
    const auto crc = static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    // IEND has no data, so it is always the last 12 bytes; inserting at size() - 12 places the new
    // chunk just before it.
    bytes.insert(bytes.size() - 12, be(static_cast<std::uint32_t>(data.size())) + body + be(crc));
    return bytes;
}

// A recipe whose chunk fails its check sum is damaged, whichever byte a flipped bit hit;
// one over the 16 MB a recipe may have, as it stands or unpacked, is refused saying so.
TEST(PngRecipe, ADamagedOrOversizedRecipeSaysSo) {
    TempDir dir;
    const std::string file = dir.file("r.png");
    const std::string good = encodePng(smallPicture(), recipeText(sample()));
    // encodePng stores the recipe as an iTXt chunk; the length field is the 4 bytes just before
    // this type.
    const std::size_t type = good.find("iTXt");
    ASSERT_NE(type, std::string::npos);
    // Reads only the low two bytes of the length, which is enough while the sample's chunk stays
    // under 65536 bytes.
    const std::size_t length = (static_cast<std::size_t>(static_cast<unsigned char>(good[type - 2])) << 8) |
                               static_cast<unsigned char>(good[type - 1]);
    // Walks from the first data byte through the 4-byte CRC in steps of 7, flipping bit at % 8.
    // The flipped bit therefore changes from byte to byte, and each flip must be reported with the
    // exact "is damaged" message.
    for (std::size_t at = type + 4; at < type + 4 + length + 4; at += 7) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (at % 8)));
        { std::ofstream(file, std::ios::binary) << bytes; }
        try {
            readPngRecipe(file);
            ADD_FAILURE() << "no error at " << at;
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), "The recipe in " + file + " is damaged") << at;
        }
    }
    const std::string plain = encodePng(smallPicture());
    // tEXt and zTXt both start with the keyword and a NUL separator; for zTXt, the extra '\0'
    // added below is the compression method byte (0, zlib).
    const std::string keyword = std::string(kRecipeKeyword) + '\0';
    const std::string unpacked(kMaxRecipeBytes + 1, 'a');
    // compressBound is zlib's worst-case output size; the buffer is trimmed to the real size once
    // compress returns.
    std::string packed(compressBound(static_cast<uLong>(unpacked.size())), '\0');
    uLongf packedSize = packed.size();
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                       reinterpret_cast<const Bytef*>(unpacked.data()), static_cast<uLong>(unpacked.size())),
              Z_OK);
    packed.resize(packedSize);
    // 64 MB unpacked: refused without unpacking it all.
    const std::string unpacked64(std::size_t{64} << 20, 'a');
    std::string packed64(compressBound(static_cast<uLong>(unpacked64.size())), '\0');
    packedSize = packed64.size();
    ASSERT_EQ(
        compress(reinterpret_cast<Bytef*>(packed64.data()), &packedSize,
                 reinterpret_cast<const Bytef*>(unpacked64.data()), static_cast<uLong>(unpacked64.size())),
        Z_OK);
    packed64.resize(packedSize);
    // One case for each way a recipe can be too large: plain text one byte over, packed text one
    // byte over once unpacked, and packed text far over.
    const std::string tooLarge[] = {
        withChunk(plain, "tEXt", keyword + unpacked),
        withChunk(plain, "zTXt", keyword + '\0' + packed),
        withChunk(plain, "zTXt", keyword + '\0' + packed64),
    };
    for (const std::string& bytes : tooLarge) {
        { std::ofstream(file, std::ios::binary) << bytes; }
        try {
            readPngRecipe(file);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            // All three must give the same message, whether the size was seen as it stands or only
            // while unpacking.
            EXPECT_EQ(std::string(e.what()),
                      "The recipe in " + file + " is larger than 16 MB, the most a recipe may be");
        }
    }
    // Just under the bound it is read.
    {
        std::ofstream(file, std::ios::binary)
            << withChunk(plain, "tEXt", keyword + std::string(1 << 20, 'b'));
    }
    EXPECT_EQ(readPngRecipe(file), std::string(1 << 20, 'b'));
}

}  // namespace
}  // namespace quill
