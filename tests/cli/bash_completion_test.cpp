// The bash completion made from the option table, run in bash as a Tab press runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

#include "cli/BashCompletion.h"
#include "cli/OptionTable.h"
#include "cli_support.h"

namespace quill::test {
namespace {

using Offered = std::set<std::string>;

// What the completion offers for the last of `words`, typed after the program's name, in a
// folder holding a settings file, a path file, a picture and a folder.
class Completion : public ::testing::Test {
protected:
    // The generated script is written into the temporary folder. Then place holds one empty file
    // of each type and the folder sub, and each completion runs inside place.
    void SetUp() override {
        std::ofstream(dir_.file("script.bash")) << bashCompletion();
        std::filesystem::create_directories(dir_.file("place/sub"));
        for (const char* file : {"a.ini", "b.curve", "c.png", "d.svg"})
            std::ofstream(dir_.file("place/") + file) << "";
    }

    // Builds a one-line bash script that sources the completion and fills COMP_WORDS with the
    // renderer's path as word 0 followed by the given words, each in single quotes. It then calls
    // the completion function and prints each COMPREPLY entry on a line of its own.
    Offered offered(const std::vector<std::string>& words) const {
        std::string line =
            "source script.bash && cd place && COMP_WORDS=('" + std::string(QUILL_RENDER_EXE) + "'";
        for (const std::string& w : words) line += " '" + w + "'";
        // Word 0 is the program, so words.size() is the index of the last given word, the one
        // being completed.
        line += ") && COMP_CWORD=" + std::to_string(words.size()) +
                " && _quillora_render && printf '%s\\n' \"${COMPREPLY[@]}\"";
        std::ofstream(dir_.file("run.bash")) << line << "\n";
        // stderr is joined to the output, so a bash error appears in the message of the failed
        // exit-status check.
        const std::string command = "cd '" + dir_.path().string() + "' && bash run.bash 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string out;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        // pclose returns bash's wait status, which is 0 only for a normal exit with code 0.
        EXPECT_EQ(::pclose(pipe), 0) << out;
        Offered words_;
        // printf with no arguments still prints its format once, giving a lone "\n". Skipping
        // empty lines turns that into an empty set when nothing is offered.
        for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
            if (end > start) words_.insert(out.substr(start, end - start));
        return words_;
    }

    TempDir dir_;
};

TEST_F(Completion, OffersEveryOptionOfTheTableButTheHiddenOnes) {
    Offered names;
    for (const OptionRow& row : optionTable())
        if (row.section != Section::Hidden) {
            names.emplace(row.name);
            if (!row.shortName.empty()) names.emplace(row.shortName);
        }
    // Completing an empty first word must offer each non-hidden long and short name, and nothing
    // else.
    EXPECT_EQ(offered({""}), names);
    // Words before the current one do not narrow the names offered: after a whole option and its
    // value, "--sty" still completes to --style.
    EXPECT_EQ(offered({"--png", "x.png", "--sty"}), Offered{"--style"});
    EXPECT_EQ(offered({"--fr"}), (Offered{"--frames", "--frames-png"}));
}

// After each option that takes a value, what the table says it takes.
TEST_F(Completion, OffersEachOptionsValues) {
    for (const OptionRow& row : optionTable()) {
        // Options that take no value, and hidden options, have no value completion to check.
        if (row.value.empty() || row.section == Section::Hidden) continue;
        // The short name is checked too when there is one, since the completion must handle the
        // value after either name.
        for (const std::string_view name : {row.name, row.shortName}) {
            if (name.empty()) continue;
            const Offered got = offered({std::string(name), ""});
            switch (row.kind) {
                case ValueKind::Text:
                    EXPECT_EQ(got, Offered{}) << name;
                    break;
                case ValueKind::File:
                    // A file option with a known type offers only files of that type, plus the
                    // folder sub so the user can descend. Any other file type offers every entry.
                    if (row.fileType == "ini")
                        EXPECT_EQ(got, (Offered{"a.ini", "sub"})) << name;
                    else if (row.fileType == "curve")
                        EXPECT_EQ(got, (Offered{"b.curve", "sub"})) << name;
                    else if (row.fileType == "svg")
                        EXPECT_EQ(got, (Offered{"d.svg", "sub"})) << name;
                    else
                        EXPECT_EQ(got, (Offered{"a.ini", "b.curve", "c.png", "d.svg", "sub"})) << name;
                    break;
                case ValueKind::Folder:
                    EXPECT_EQ(got, Offered{"sub"}) << name;
                    break;
                case ValueKind::Word: {
                    const std::vector<std::string> words = row.words();
                    EXPECT_EQ(got, Offered(words.begin(), words.end())) << name;
                    break;
                }
                case ValueKind::SettingName:
                    // Setting names are not listed in full here: three known names must be
                    // present, and each offered word must end in '=' so that the value follows
                    // directly.
                    EXPECT_TRUE(got.count("tbSteps=") && got.count("cb31=") && got.count("eXstart=")) << name;
                    EXPECT_TRUE(std::all_of(got.begin(), got.end(), [](const std::string& w) {
                        return w.back() == '=';
                    })) << name;
                    break;
            }
        }
    }
    // Values are narrowed by the typed prefix in the same way as option names.
    EXPECT_EQ(offered({"--style", "vo"}), Offered{"vondu1383"});
    EXPECT_EQ(offered({"--make-path", "c"}), Offered{"circle"});
    EXPECT_EQ(offered({"--set", "tbStep"}), Offered{"tbSteps="});
}

}  // namespace
}  // namespace quill::test
