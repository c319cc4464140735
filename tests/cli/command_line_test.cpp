// The renderer's command line as its option table describes it: what each option takes,
// which kinds of run refuse it, --help, and what a sweep passes on to its pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "cli/CommandLine.h"

namespace quill::test {
namespace {

// A value each option takes, by the name --help gives it.
std::string sampleValue(const OptionRow& row) {
    // The samples are keyed by the value name --help shows. A row with no sample fails the test
    // and gets "" as its value.
    static const std::map<std::string_view, std::string> kSamples = {{"FILE", "a.mp4"},
                                                                     {"NAME", "sine"},
                                                                     {"NAME=VALUE", "steps=3"},
                                                                     {"WxH", "800x600"},
                                                                     {"KIND", "circle"},
                                                                     {"X,Y", "1,2"},
                                                                     {"DIR", "d"},
                                                                     {"N", "2"},
                                                                     {"NAME=FROM:TO:COUNT", "steps=1:3:3"},
                                                                     {"MODE", "rails"},
                                                                     {"SIZE", "A3"},
                                                                     {"MM", "1.5"},
                                                                     {"LIST", "#000000:0.3:black"},
                                                                     {"K", "3"},
                                                                     {"FRAME", "drawing"},
                                                                     {"KEY=VALUE", "passes=3"},
                                                                     {"SEED", "42"}};
    const auto it = kSamples.find(row.value);
    if (it == kSamples.end()) ADD_FAILURE() << "no sample value for " << row.value << " (" << row.name << ")";
    return it == kSamples.end() ? "" : it->second;
}

// The text of the UsageError (or OverrideError) parseArgs throws; "" when it takes the line.
std::string refusal(const std::vector<std::string>& args) {
    // Any std::exception is caught, so its text is returned whatever error type parseArgs throws.
    try {
        parseArgs(args);
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::vector<std::string> namesOf(const OptionRow& row) {
    std::vector<std::string> names = {std::string(row.name)};
    if (!row.shortName.empty()) names.emplace_back(row.shortName);
    return names;
}

// Each name of each option is read, with a value exactly when the table gives it one; an
// answer (--version) then leaves the rest of the line unchecked.
TEST(CommandLine, EveryOptionIsReadWithAValueExactlyWhenTheTableGivesItOne) {
    // A value-less option followed by "stray" must refuse stray, which shows the option did not
    // take it as a value. An option that takes a value is refused when it ends the line or gets an
    // empty value, even after --version, so --version does not stop the reading.
    for (const OptionRow& row : optionTable()) {
        for (const std::string& name : namesOf(row)) {
            if (row.value.empty()) {
                EXPECT_EQ(refusal({name, "--version"}), "") << name;
                EXPECT_EQ(refusal({name, "stray", "--version"}), "unknown option 'stray'") << name;
                continue;
            }
            const std::string value = sampleValue(row);
            EXPECT_EQ(refusal({name, value, "--version"}), "") << name;
            EXPECT_EQ(refusal({name, value, "stray", "--version"}), "unknown option 'stray'") << name;
            EXPECT_EQ(refusal({"--version", name}), "option '" + name + "' needs a value") << name;
            EXPECT_EQ(refusal({"--version", name, ""}), "option '" + name + "' needs a value") << name;
        }
        // The short form also takes its value joined to it, as in "-j2".
        if (!row.shortName.empty() && !row.value.empty()) {
            EXPECT_EQ(refusal({std::string(row.shortName) + sampleValue(row), "--version"}), "") << row.name;
        }
    }
    // Long options have no NAME=VALUE form, case matters, and a lone "-" is refused as an unknown
    // option.
    for (const char* unknown : {"--bogus", "-x", "--jobs=2", "--Help", "-"})
        EXPECT_EQ(refusal({unknown, "--version"}), std::string("unknown option '") + unknown + "'");
}

// A value is taken as it is, whatever it reads like: a file may be named --fps.
TEST(CommandLine, AValueIsTakenAsItIsWhateverItReadsLike) {
    // The value is taken as written even when it starts with "--" or names another option, as "-j"
    // does after --png.
    EXPECT_EQ(refusal({"--png", "--fps"}), "");
    EXPECT_EQ(refusal({"--svg", "--frames", "--png", "-j"}), "");
    EXPECT_EQ(parseArgs({"--png", "--fps"}).png, "--fps");
}

// Every option in every kind of run: taken when the table says it goes with that kind,
// otherwise refused with a message that names it (or the option it needs).
TEST(CommandLine, EachKindOfRunRefusesTheOptionsTheTableSaysItDoesNot) {
    // One base line for each RunKind, each already complete on its own, so the only refusal can
    // come from the option added to it.
    const std::pair<RunKind, std::vector<std::string>> runs[] = {
        {kPicture, {"--png", "a.png", "--out", "d"}},
        {kFrames, {"--frames", "--out", "d"}},
        {kSweep, {"--sweep", "steps=1:3:3", "--out", "d"}},
    };
    for (const auto& [kind, line] : runs)
        for (const OptionRow& row : optionTable()) {
            std::vector<std::string> args = line;
            args.emplace_back(row.name);
            if (!row.value.empty()) args.push_back(sampleValue(row));
            // The needed option is added with its own sample. findOption's result is used without
            // a check, so every name in row.needs must be in the table.
            if (!row.needs.empty())
                args.insert(args.end(), {std::string(row.needs), sampleValue(*findOption(row.needs))});
            // A plot option shapes a plot: the picture's report, or a sweep's plot files.
            if (row.section == Section::Plot && row.task == Task::None)
                args.emplace_back(kind == kSweep ? "--sweep-plot" : "--plot-stats");
            const std::string said = refusal(args);
            // row.runs is a mask of RunKind bits, and the & tests whether this kind is among them.
            if (row.runs & kind) {
                EXPECT_EQ(said, "") << row.name << " in " << line[0];
            } else {
                // A refusal must name the option as --help shows it, or name the option it needs.
                EXPECT_TRUE(said.find(shownName(row)) != std::string::npos ||
                            (!row.needs.empty() && said.find(row.needs) != std::string::npos))
                    << row.name << " in " << line[0] << ": " << said;
            }
        }
}

TEST(CommandLine, RefusalsSayWhatGoesWithWhat) {
    // The order of the checks shows in these rows: the frame batch's conflicts come before a
    // sweep's conflicts and before the -j check. So "--frames --png a -j 2" gets the --frames
    // message.
    const std::pair<std::vector<std::string>, std::string> rows[] = {
        {{"--frames", "--svg", "a.svg"},
         "--frames writes every frame's files itself; it does not go with --png, --svg, --save, --plot-svg "
         "or "
         "--plot-stats"},
        {{"--sweep", "steps=1:3:3", "--out", "d", "--list-settings"},
         "--sweep writes its own pictures; it does not go with --png, --svg, --save, --frames, --plot-svg, "
         "--dump-settings, --list-settings or --plot-stats"},
        {{"--frames", "--sweep", "steps=1:3:3", "--out", "d"},
         "--sweep writes its own pictures; it does not go with --png, --svg, --save, --frames, --plot-svg, "
         "--dump-settings, --list-settings or --plot-stats"},
        // Both the frame batch and a sweep refuse these; the frame batch is checked first.
        {{"--frames", "--png", "a", "--sweep", "steps=1:3:3", "--out", "d"},
         "--frames writes every frame's files itself; it does not go with --png, --svg, --save, --plot-svg "
         "or "
         "--plot-stats"},
        {{"--frames", "--png", "a", "-j", "2"},
         "--frames writes every frame's files itself; it does not go with --png, --svg, --save, --plot-svg "
         "or "
         "--plot-stats"},
        {{"-j", "2", "--png", "a.png"}, "-j goes with --sweep"},
        {{"--jobs", "2", "--frames"}, "-j goes with --sweep"},
        {{"-j4", "--dump-settings"}, "-j goes with --sweep"},
        {{"--sweep-commands", "--png", "a.png"}, "--sweep-commands goes with --sweep"},
        {{"--video", "v.mp4", "--png", "a.png"}, "--video goes with --frames"},
        {{"--frames", "--fps", "5"}, "--fps goes with --video"},
        {{"--frames", "--video", "v.avi"}, "--video makes .mp4, .webm or .gif files, not 'v.avi'"},
        {{"--path", "p", "--make-path", "circle", "--png", "a"},
         "give either --path or --make-path, not both"},
        {{"--make-path", "spiral", "--png", "a"},
         "--make-path takes hypotrochoid, circle, lissajous or epitrochoid, not 'spiral'"},
        {{"--sweep", "a=1:2:2", "--sweep", "a=1:2:2", "--sweep", "a=1:2:2", "--out", "d"},
         "give one or two --sweep options, not 3"},
        {{"--sweep", "a=1:2:2"}, "--sweep writes its pictures into a folder: give --out DIR"},
        {{"--out", "d", "--quiet"},
         "nothing to do: give --png, --svg, --save, --frames, --plot-svg, --sweep, --dump-settings, "
         "--list-settings or --plot-stats"},
        {{"--png", "a.png", "--page", "A3"}, "--page goes with --plot-svg, --plot-stats or --sweep-plot"},
        {{"--plot-stats", "--page", "B7"},
         "--page: 'B7' is not a page size: A5 to A0, Letter, Legal, Tabloid, or WIDTHxHEIGHT in mm (each "
         "from 10 to 10000)"},
        {{"--plot-stats", "--plot-option", "passes"}, "--plot-option takes KEY=VALUE, not 'passes'"},
        {{"--frames", "--page", "A3", "--out", "d"},
         "--page goes with --plot-svg, --plot-stats or --sweep-plot"},
        {{"--frames", "--sweep-plot", "--out", "d"}, "--sweep-plot goes with --sweep"},
        {{"--sweep", "steps=1:3:3", "--out", "d", "--plot-svg", "p.svg"},
         "--sweep writes its own pictures; it does not go with --png, --svg, --save, --frames, --plot-svg, "
         "--dump-settings, --list-settings or --plot-stats"},
    };
    // args[0] labels the failing row.
    for (const auto& [args, says] : rows) EXPECT_EQ(refusal(args), says) << args[0];
}

TEST(CommandLine, HelpShowsEveryOptionOfTheTableButTheHiddenOnes) {
    // The leading "\n" lets the first line of the help match the "\n  " start of a synopsis.
    const std::string help = "\n" + helpText();
    for (const OptionRow& row : optionTable()) {
        const std::string value = row.value.empty() ? "" : " " + std::string(row.value);
        // For a short name "-x", a value name "V" and a long name "--name", the synopsis is "\n
        // -x V, --name V".
        const std::string synopsis =
            "\n  " + (row.shortName.empty() ? "" : std::string(row.shortName) + value + ", ") +
            std::string(row.name) + value;
        if (row.section == Section::Hidden) {
            // The search covers the whole help, so a hidden name must not appear even inside
            // another option's name or text.
            EXPECT_EQ(help.find(row.name), std::string::npos) << row.name;
            continue;
        }
        EXPECT_NE(help.find(synopsis), std::string::npos) << row.name;
        std::string_view text = row.help;
        // Each line of the row's help must appear after a space and end with a newline. On the
        // last line end is npos, and npos + 1 wraps to 0, so remove_prefix removes nothing and the
        // loop then ends.
        for (std::size_t end = 0; end != std::string_view::npos; text.remove_prefix(end + 1)) {
            end = text.find('\n');
            EXPECT_NE(help.find(" " + std::string(text.substr(0, end)) + "\n"), std::string::npos)
                << row.name;
        }
    }
}

// Each picture of a sweep is drawn by a run of its own with the user's options, less those
// that belong to the sweep itself.
TEST(CommandLine, ASweepPassesOnEveryOptionButItsOwnWithItsValue) {
    std::vector<std::string> args, passed;
    std::set<std::string_view> kept;
    for (const OptionRow& row : optionTable()) {
        std::vector<std::string> option = {std::string(row.name)};
        // Each value is "--quiet", so passing it on shows that values are copied as text and not
        // read as the --quiet option.
        if (!row.value.empty()) option.emplace_back("--quiet");  // passed on as it is
        args.insert(args.end(), option.begin(), option.end());
        if (row.toSweepRuns) passed.insert(passed.end(), option.begin(), option.end());
        if (!row.toSweepRuns) kept.insert(row.name);
    }
    // Both forms of the sweep's own -j are added, and the separate value "3" must be dropped along
    // with its -j.
    args.insert(args.end(), {"-j4", "-j", "3"});
    EXPECT_EQ(sweepBaseArgs(args), passed);
    // The options not passed on to picture runs must be exactly these eight.
    const std::set<std::string_view> sweepsOwn = {
        "--sweep",          "--out",        "--jobs",         "--quiet", "--sweep-commands",
        "--progress-lines", "--sweep-plot", "--replace-links"};
    EXPECT_EQ(kept, sweepsOwn);
}

}  // namespace
}  // namespace quill::test
