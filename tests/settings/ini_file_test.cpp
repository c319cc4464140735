/*
 * Tests an INI reader and writer that keeps a document's text and edits it in place. Reads match
 * section and key in any case, take the first of any duplicates, and give no value when either is
 * missing; integer and boolean reads fall back to a default. Writes replace the first matching key
 * where it stands and keep the byte order mark and line endings. The later cases put long lines,
 * line breaks in values and random bytes through a write and a fresh parse.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "settings/IniFile.h"

namespace quill {
namespace {

// One lookup: the document text, the section and key asked for, and the expected value or nullopt
// for none.
struct ReadCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsTheValue) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(IniFile::parse(c.text).readString(c.section, c.key), c.expected);
}

// The lambda turns each case's name into its test name; "cutAt2047" shows a value is kept to its
// first 2047 characters.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniRead,
    ::testing::Values(ReadCase{"plain", "[start]\nstyle=tan\n", "start", "style", "tan"},
                      ReadCase{"caseFolded", "[START]\nSTYLE=tan", "Start", "sTyle", "tan"},
                      ReadCase{"blanksAround", "  [ start ]  \n\t style =  tan  \n", "start", "style", "tan"},
                      ReadCase{"quotesDropped", "[a]\nk=\"  spaced  \"\n", "a", "k", "  spaced  "},
                      ReadCase{"onlyOnePairDropped", "[a]\nk=\"\"x\"\"\n", "a", "k", "\"x\""},
                      ReadCase{"loneQuoteKept", "[a]\nk=\"\n", "a", "k", "\""},
                      ReadCase{"crlf", "[a]\r\nk=v\r\nj=w\r\n", "a", "j", "w"},
                      ReadCase{"byteOrderMark", "\xEF\xBB\xBF[a]\nk=v", "a", "k", "v"},
                      ReadCase{"firstSectionWins", "[a]\nk=1\n[A]\nk=2\nj=3\n", "a", "k", "1"},
                      ReadCase{"laterDuplicateSectionUnread", "[a]\nk=1\n[A]\nj=3\n", "a", "j", std::nullopt},
                      ReadCase{"firstKeyWins", "[a]\nk=1\nK=2\n", "a", "k", "1"},
                      ReadCase{"commentsIgnored", "[a]\n;k=1\n#k=2\nk=3\n", "a", "k", "3"},
                      ReadCase{"oddLinesIgnored", "[a]\ngarbage\n[b\n]\nk=4\n", "a", "k", "4"},
                      ReadCase{"keyBeforeAnySection", "k=1\n[a]\n", "a", "k", std::nullopt},
                      ReadCase{"valueHoldsEquals", "[a]\nk=x=y\n", "a", "k", "x=y"},
                      ReadCase{"emptyValue", "[a]\nk=\n", "a", "k", ""},
                      ReadCase{"emptyKeyIgnored", "[a]\n=5\n", "a", "", std::nullopt},
                      ReadCase{"otherSection", "[a]\nk=1\n[b]\n", "b", "k", std::nullopt},
                      ReadCase{"missingSection", "[a]\nk=1\n", "c", "k", std::nullopt},
                      ReadCase{"cutAt2047", "[a]\nk=" + std::string(3000, 'x') + "\n", "a", "k",
                               std::string(2047, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntegerCase {
    const char* text;
    std::optional<int> expected;
};

class IniInteger : public ::testing::TestWithParam<IntegerCase> {};

// Decimal or 0x hex, with one optional sign and blanks around, must fit a 32-bit int; anything
// else, empty text included, gives nullopt.
TEST_P(IniInteger, AcceptsOnlyWhole32BitNumbers) {
    EXPECT_EQ(parseIniInteger(GetParam().text), GetParam().expected) << GetParam().text;
}

// The lowest value is written -2147483647 - 1 because 2147483648 does not fit in int, so
// -2147483648 would not be an int expression.
INSTANTIATE_TEST_SUITE_P(
    Syntax, IniInteger,
    ::testing::Values(IntegerCase{"42", 42}, IntegerCase{"-7", -7}, IntegerCase{"+7", 7},
                      IntegerCase{" 12 ", 12}, IntegerCase{"0x1F", 31}, IntegerCase{"0X10", 16},
                      IntegerCase{"-0x10", -16}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"2147483648", std::nullopt},
                      IntegerCase{"-2147483649", std::nullopt}, IntegerCase{"0x80000000", std::nullopt},
                      IntegerCase{"99999999999999999999999", std::nullopt}, IntegerCase{"1.5", std::nullopt},
                      IntegerCase{"abc", std::nullopt}, IntegerCase{"true", std::nullopt},
                      IntegerCase{"", std::nullopt}, IntegerCase{"0x", std::nullopt},
                      IntegerCase{"12abc", std::nullopt}, IntegerCase{"- 5", std::nullopt},
                      IntegerCase{"--5", std::nullopt}));

TEST(IniFile, NumbersAndBooleansFallBackWhenNotWhole) {
    // Quotes are dropped before the number is read, so the quoted 17 reads as 17.
    const IniFile ini = IniFile::parse("[a]\nn=\"17\"\nbad=abc\nyes=2\nno=0\nword=true\n");
    EXPECT_EQ(ini.readInteger("a", "n", 5), 17);
    EXPECT_EQ(ini.readInteger("a", "bad", 5), 5);
    EXPECT_EQ(ini.readInteger("a", "missing", 5), 5);
    // A boolean reads an integer: 2 counts as true and 0 as false, while the word true is no
    // integer and gives back the default.
    EXPECT_TRUE(ini.readBool("a", "yes", false));
    EXPECT_FALSE(ini.readBool("a", "no", true));
    EXPECT_TRUE(ini.readBool("a", "word", true));
    EXPECT_FALSE(ini.readBool("a", "word", false));
}

TEST(IniFile, WritingReplacesInPlaceAndKeepsEverythingElse) {
    IniFile ini = IniFile::parse("; top\n[a]\nx=1\nk=old\n; note\n\n[b]\nz=2\n");
    ini.writeString("A", "K", "new");
    ini.writeInteger("a", "added", -3);
    ini.writeBool("c", "flag", true);
    // k is found though written K under A, and replaced on its own line. added goes after the
    // section's last key, ahead of the comment and blank line. The new section c goes at the end.
    EXPECT_EQ(ini.text(), "; top\n[a]\nx=1\nk=new\nadded=-3\n; note\n\n[b]\nz=2\n[c]\nflag=1\n");
}

TEST(IniFile, WritingReplacesTheFirstOfDuplicates) {
    IniFile ini = IniFile::parse("[a]\nk=1\nk=2\n[a]\nk=3\n");
    ini.writeString("a", "k", "9");
    // Only the first k of the first [a] changes; the later duplicates stay as they were.
    EXPECT_EQ(ini.text(), "[a]\nk=9\nk=2\n[a]\nk=3\n");
}

TEST(IniFile, KeepsLineEndingsAndByteOrderMark) {
    IniFile crlf = IniFile::parse("\xEF\xBB\xBF[a]\r\nk=1\r\n");
    crlf.writeString("a", "j", "2");
    EXPECT_EQ(crlf.text(), "\xEF\xBB\xBF[a]\r\nk=1\r\nj=2\r\n");
    IniFile fresh;
    fresh.writeString("a", "k", "1");
    // A document with no lines yet writes CRLF ends, and an unterminated last line gains the
    // document's own ending.
    EXPECT_EQ(fresh.text(), "[a]\r\nk=1\r\n");
    IniFile unterminated = IniFile::parse("[a]\nk=1");
    EXPECT_EQ(unterminated.text(), "[a]\nk=1\n");
}

TEST(IniFile, EveryTextReadsBackAsWritten) {
    const std::string texts[] = {"plain",  "",    "  padded  ",      "\"quoted\"",
                                 "\"half", "a=b", "; not a comment", std::string(2047, 'y')};
    IniFile ini;
    for (std::size_t i = 0; i < std::size(texts); ++i)
        ini.writeString("s", "k" + std::to_string(i), texts[i]);
    const IniFile back = IniFile::parse(ini.text());
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(back.readString("s", "k" + std::to_string(i)), texts[i]) << i;
}

TEST(IniFile, ALineBreakInAValueCannotInjectLines) {
    IniFile ini;
    ini.writeString("s", "k", "1\r\n[start]\nstyle=evil");
    const IniFile back = IniFile::parse(ini.text());
    // Each line-break character becomes a space, so CRLF gives two spaces and the bracketed text
    // stays inside the value.
    EXPECT_EQ(back.readString("s", "k"), "1  [start] style=evil");
    EXPECT_FALSE(back.hasKey("start", "style"));
}

TEST(IniFile, HugeLinesAreReadInOnePass) {
    const std::string huge(10 * 1024 * 1024, 'x');
    // Worked size: the fixed text is 4 + 1 + 2 + 1 + 4 + 1 = 13 characters, and the unterminated
    // header gains a newline, so 3 * huge + 14.
    const IniFile ini = IniFile::parse("[a]\n" + huge + "\nk=" + huge + "\nj=1\n[" + huge);
    EXPECT_EQ(ini.readInteger("a", "j", 0), 1);
    EXPECT_EQ(ini.readString("a", "k")->size(), IniFile::kMaxValueLength);
    EXPECT_EQ(ini.text().size(), 3 * huge.size() + 14);
}

TEST(IniFile, BinaryGarbageNeverBreaksReadingOrWriting) {
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        // Up to 399 random bytes drawn from INI syntax characters; each round must still write and
        // read back its integer.
        std::string bytes(static_cast<std::size_t>(random() % 400), '\0');
        for (char& b : bytes) b = "[]=\r\n;#\"x \0\xFF"[random() % 13];
        IniFile ini = IniFile::parse(bytes);
        ini.writeInteger("x", "k", round);
        const IniFile back = IniFile::parse(ini.text());
        // A garbage header may already be named "x"; the first one is the one written.
        EXPECT_EQ(back.readInteger("x", "k", -1), round) << round;
    }
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// A section as it stands, first of duplicates, with the document's own line ends.
TEST(IniFileSection, IsHandedOutAsItStands) {
    const IniFile ini = IniFile::parse("[start]\nstyle=tan\n; note\n[Tan]\nsteps=7\n\n[tan]\nsteps=9\n");
    // Lookup ignores case, and the text runs from the header to the next header, blank lines
    // included; a missing section gives nullopt.
    EXPECT_EQ(ini.sectionText("TAN"), "[Tan]\nsteps=7\n\n");
    EXPECT_EQ(ini.sectionText("start"), "[start]\nstyle=tan\n; note\n");
    EXPECT_EQ(ini.sectionText("sine"), std::nullopt);
}

}  // namespace
}  // namespace quill
