/*
 * Describes every command-line option in one table. Each OptionRow gives the option's long and
 * short name, its value placeholder, its help section and text, the kinds of run it goes with, the
 * task it stands for, and whether it is passed on to a sweep's own runs. It also gives a read
 * function that stores the value into Options and an optional check on the filled Options. The
 * helpers above the table turn bad values into UsageError messages that quote the input.
 * optionTable exposes the rows in order, findOption looks one up by name, and shownName picks the
 * name to print.
 */
#include "cli/OptionTable.h"

#include <algorithm>
#include <charconv>

#include "cli/MessageText.h"
#include "output/Video.h"
#include "plot/PlotOptions.h"
#include "settings/Styles.h"
#include "studio/Randomise.h"

namespace quill {

namespace {

// The whole string must be consumed: "12x" stops before the x and fails. A leading '+', a space or
// an out-of-range value also fails, since from_chars rejects them.
bool parseInt(std::string_view s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// A whole number from `least` to `most`, or a UsageError that says what the option takes.
int wholeNumber(const std::string& value, int least, int most, const std::string& takes) {
    int v = 0;
    // The message is the option's own "takes" text with the quoted value appended, e.g. --fps 0
    // ends in "not '0'".
    if (!parseInt(value, v) || v < least || v > most) throw UsageError(takes + quotedInput(value));
    return v;
}

std::vector<std::string> styleNames() {
    std::vector<std::string> names;
    // The internal names, in styleList's order.
    for (const StyleEntry& s : styleList()) names.emplace_back(s.internal);
    return names;
}

// "a, b or c"
std::string oneOf(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The separator before each name after the first is " or " before the last and ", "
        // otherwise: two names give "a or b", one name gives just itself, and none gives an empty
        // string.
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

void readSeed(Options& o, const std::string& v, const char* option, bool coloursOnly) {
    std::uint64_t seed = 0;
    if (!parseSeed(v, seed))
        throw UsageError(std::string(option) + " takes a whole number from 0 to 18446744073709551615, not " +
                         quotedInput(v));
    // Whichever of the two randomise options came first, a value already in o.randomise makes the
    // second one an error.
    if (o.randomise) throw UsageError("give one --randomise or --randomise-colours, not two");
    o.randomise = seed;
    // Records which of the two options set the seed, so the colours-only variant can be told apart
    // later.
    o.randomiseColoursOnly = coloursOnly;
}

void checkRandomise(Options& o) {
    // Shared by both randomise rows: a sweep axis that steps the seed cannot be combined with a
    // fixed seed.
    for (const SweepAxis& a : o.sweeps)
        if (isRandomiseSweep(a))
            throw UsageError("give either --randomise or --sweep randomise=..., not both");
}

// A plot option as the [plot] section's key takes it, checked at once on the defaults so
// that a bad value is a usage error; kept in the order given.
void readPlotSetting(Options& o, std::string_view option, const std::string& key, const std::string& value) {
    // The value is tried on a throwaway set of defaults only to surface errors now. What is kept
    // is the key and the text of the value, appended to plotSettings so that repeated options stay
    // in the order given.
    PlotOptions scratch;
    try {
        setPlotOption(scratch, key, value);
    } catch (const PlotOptionError& e) {
        // The option's own name says which setting it is.
        std::string said = e.what();
        const std::string head = "Plot option " + key + ": ";
        // rfind at position 0 is a starts-with test. E.g. key "margin" and an error "Plot option
        // margin: X" become "--margin: X", while a message without that prefix is passed on whole.
        if (said.rfind(head, 0) == 0) said.erase(0, head.size());
        throw UsageError(std::string(option) + ": " + said);
    }
    o.plotSettings.emplace_back(key, value);
}

// The plot options shape a plot file or its report.
void needPlotOutput(const Options& o, std::string_view option) {
    // Any one of the three plot-producing options is enough for the plot settings to be accepted.
    if (!o.plotSvg && !o.plotStats && !o.sweepPlot)
        throw UsageError(std::string(option) + " goes with --plot-svg, --plot-stats or --sweep-plot");
}

std::vector<std::string> plotModes() {
    // The modes --plot-mode names in its help.
    return {"outlines", "rails"};
}
std::vector<std::string> pageNames() {
    // The named pages only; a WxH value for --page is accepted or refused by setPlotOption in
    // readPlotSetting, not by this list.
    return {"A5", "A4", "A3", "A2", "A1", "A0", "Letter", "Legal", "Tabloid"};
}
std::vector<std::string> plotFrames() {
    return {"picture", "drawing"};
}

// The rows in the order optionTable returns them and findOption searches them. Fields a row leaves
// out take OptionRow's defaults. runs is a mask of kPicture, kFrames and kSweep giving the kinds
// of run the option goes with. task says what a run with that option does: write files, print text
// or answer without drawing. needs names an option that must also be given. A row with toSweepRuns
// false is one that sweepBaseArgs leaves out of the arguments a sweep passes to each picture.
const OptionRow kRows[] = {
    {.name = "--settings",
     .value = "FILE",
     .section = Section::Settings,
     .help = "settings file to read (default: the window's own settings file;\n"
             "see --where); its style name is matched in any letter case; or a\n"
             "PNG picture or a plot file exported by QuIlLora, whose recipe gives\n"
             "the style, every setting and the path (a plot file's, its plot\n"
             "options too)",
     .kind = ValueKind::File,
     .fileType = "ini",
     .read = [](Options& o, const std::string& v) { o.settings = v; }},
    {.name = "--style",
     .value = "NAME",
     .section = Section::Settings,
     .help = "style to switch to, as picking it in the window's style list does:\n"
             "sine, tan, line, circles, ellipses, lissajous, test, vondu1383, or\n"
             "the list's own names (\"Sine Wobble\"); any letter case\n"
             "(default: the style the settings file names)",
     .kind = ValueKind::Word,
     .words = styleNames,
     .read = [](Options& o, const std::string& v) { o.style = v; },
     // A misspelt style is worth knowing even when nothing else was asked for.
     .check = [](Options& o) { o.style = styleByName(*o.style); }},
    {.name = "--randomise",
     .value = "SEED",
     .section = Section::Settings,
     .help = "set the style's shape and colour controls as the window's Picture >\n"
             "Randomise does with that seed (a whole number, 0 to 2^64 - 1), after\n"
             "the style is loaded and before any --set, which then overrides.\n"
             "--sweep randomise=1:100:100 draws a hundred of them",
     .read = [](Options& o, const std::string& v) { readSeed(o, v, "--randomise", false); },
     .check = checkRandomise},
    {.name = "--randomise-colours",
     .value = "SEED",
     .section = Section::Settings,
     .help = "the same for the colour controls only, as Picture > Randomise\n"
             "colours does; the colours are those --randomise SEED gives",
     .read = [](Options& o, const std::string& v) { readSeed(o, v, "--randomise-colours", true); },
     .check = checkRandomise},
    {.name = "--set",
     .value = "NAME=VALUE",
     .section = Section::Settings,
     .help = "change one control after the style is loaded, exactly as changing it\n"
             "in the window does (lock boxes, grain pairing and labels follow).\n"
             "NAME is the control's name (tbSteps, cb31, eXstart) or its settings\n"
             "key (steps, StartRadius), any letter case. VALUE: a track bar takes a\n"
             "whole number in its range, a box or radio button 0, 1, true or false,\n"
             "a list an entry's text or its index, an edit field any text.\n"
             "Repeatable; applied in the order given. A misspelt NAME gets\n"
             "the three closest names",
     .kind = ValueKind::SettingName,
     .read = [](Options& o, const std::string& v) { o.overrides.push_back(parseSet(v)); }},
    {.name = "--size",
     .value = "WxH",
     .section = Section::Settings,
     .help = "picture size in pixels, from the sizes the window offers (widths\n"
             "400..3000 and 1920, heights 400..3000, in steps of 100). However\n"
             "the size is chosen, the run starts from a white picture of it",
     .read =
         [](Options& o, const std::string& v) {
             // Each Override parseSize returns is appended to the same list --set fills, so a
             // --size and a --set of the same control apply in the order they were given.
             for (Override& half : parseSize(v)) o.overrides.push_back(std::move(half));
         }},
    {.name = "--dump-settings",
     .section = Section::Settings,
     .help = "print the effective settings, both sections, as the settings file\n"
             "would hold them",
     .runs = kPicture | kFrames,
     .task = Task::PrintsText,
     .read = [](Options& o, const std::string&) { o.dump = true; }},
    {.name = "--list-settings",
     .section = Section::Settings,
     .help = "print every control --set takes, one line each, tab-separated:\n"
             "name, settings key (- when not stored), kind (trackbar, checkbox,\n"
             "radio, list, edit), range or entries (| between them), value.\n"
             "In a value, \\ tab, line feed and return read \\\\ \\t \\n \\r",
     .runs = kPicture | kFrames,
     .task = Task::PrintsText,
     .read = [](Options& o, const std::string&) { o.list = true; }},
    {.name = "--path",
     .value = "FILE",
     .section = Section::Path,
     .help = "path file (.curve) to start with (default: the window's start-up\n"
             "path file, when there is one; see --where)",
     .kind = ValueKind::File,
     .fileType = "curve",
     .read = [](Options& o, const std::string& v) { o.path = v; }},
    {.name = "--make-path",
     .value = "KIND",
     .section = Section::Path,
     .help = "generate the path from the style's generator fields:\n"
             "hypotrochoid, circle, lissajous or epitrochoid",
     .kind = ValueKind::Word,
     .words = pathKinds,
     .read = [](Options& o, const std::string& v) { o.makePath = v; },
     .check =
         [](Options& o) {
             // The list is built once, to search it and to name its entries in the error.
             const std::vector<std::string> kinds = pathKinds();
             // The match is exact and case-sensitive, so "Circle" is refused while "circle" is
             // taken.
             if (std::find(kinds.begin(), kinds.end(), *o.makePath) == kinds.end())
                 throw UsageError("--make-path takes " + oneOf(kinds) + ", not " + quotedInput(*o.makePath));
             // A path file and a generated path cannot both start the run.
             if (o.path) throw UsageError("give either --path or --make-path, not both");
         }},
    {.name = "--mouse",
     .value = "X,Y",
     .section = Section::Path,
     .help = "pointer position over the 600 x 600 view, in view pixels, for the\n"
             "\"follow mouse pointer\" options (default: 300,300, the centre)",
     .read =
         [](Options& o, const std::string& v) {
             const auto comma = v.find(',');
             int x = 0, y = 0;
             // The value is split at the first comma and both halves must be whole numbers:
             // "300,300" gives 300 and 300, while "1,2,3" fails because "2,3" is not consumed
             // whole. No range is checked here, and a negative number is read as it is.
             if (comma == std::string::npos || !parseInt(std::string_view(v).substr(0, comma), x) ||
                 !parseInt(std::string_view(v).substr(comma + 1), y))
                 throw UsageError("--mouse takes two whole numbers, X,Y (for example 300,300), not " +
                                  quotedInput(v));
             // Replaces any earlier --mouse, so the last one given wins.
             o.mouse = std::make_pair(x, y);
         }},
    {.name = "--png",
     .value = "FILE",
     .section = Section::Output,
     .help = "write the picture as a PNG file, byte for byte what the window shows,\n"
             "with its recipe inside",
     .runs = kPicture,
     .task = Task::WritesFiles,
     .kind = ValueKind::File,
     .read = [](Options& o, const std::string& v) { o.png = v; }},
    {.name = "--svg",
     .value = "FILE",
     .section = Section::Output,
     .help = "write the run's SVG document (\".svg\" is added when missing)",
     .runs = kPicture,
     .task = Task::WritesFiles,
     .kind = ValueKind::File,
     .read = [](Options& o, const std::string& v) { o.svg = v; }},
    {.name = "--save",
     .section = Section::Output,
     .help = "write the three files of the window's \"Save\" (SVG, path, settings\n"
             "snapshot) into the output folder",
     .runs = kPicture,
     .task = Task::WritesFiles,
     .read = [](Options& o, const std::string&) { o.save = true; }},
    {.name = "--frames",
     .section = Section::Output,
     .help = "run the frame batch with the style's animation settings; every\n"
             "frame's three files go into the output folder",
     .runs = kFrames,
     .task = Task::WritesFiles,
     .read = [](Options& o, const std::string&) { o.frames = true; }},
    {.name = "--frames-png",
     .value = "DIR",
     .section = Section::Output,
     .help = "with --frames: also write each frame's picture as DIR/frame_0001.png,\n"
             "DIR/frame_0002.png, ...",
     .runs = kFrames,
     .kind = ValueKind::Folder,
     .read = [](Options& o, const std::string& v) { o.framesPng = v; }},
    {.name = "--video",
     .value = "FILE",
     .section = Section::Output,
     .help = "with --frames: also encode the frames, in order, into one video with\n"
             "the ffmpeg program: FILE.mp4 (H.264, yuv420p), FILE.webm (VP9) or\n"
             "FILE.gif (with a palette made from the frames)",
     .runs = kFrames,
     .kind = ValueKind::File,
     .read = [](Options& o, const std::string& v) { o.video = v; },
     .check =
         [](Options& o) {
             // A file name for which videoFormatFor gives no format is refused while the arguments
             // are being checked.
             if (!videoFormatFor(*o.video))
                 throw UsageError("--video makes .mp4, .webm or .gif files, not " + quotedInput(*o.video));
         }},
    {.name = "--fps",
     .value = "N",
     .section = Section::Output,
     .help = "pictures a second of the video (default: 24)",
     .runs = kFrames,
     .needs = "--video",
     .read =
         [](Options& o, const std::string& v) {
             // For example "24" is taken, while "0" is out of range and "24.5" fails because
             // from_chars stops at the '.'.
             o.fps =
                 wholeNumber(v, 1, 1000, "--fps takes a whole number of pictures a second, 1 to 1000, not ");
         }},
    {.name = "--out",
     .value = "DIR",
     .section = Section::Output,
     .help = "output folder for --save, --frames and --sweep (default: the\n"
             "folder the window saves into: its \"Save to folder...\"\n"
             "choice, else its own save folder; see --where)",
     .toSweepRuns = false,
     .kind = ValueKind::Folder,
     .read = [](Options& o, const std::string& v) { o.out = v; }},
    {.name = "--plot-svg",
     .value = "FILE",
     .section = Section::Plot,
     .help = "write the run's lines as a file for a pen plotter: the page in mm,\n"
             "one Inkscape layer per pen, the pen's travel in the air optimised,\n"
             "and the recipe inside (--settings FILE reopens it)",
     .runs = kPicture,
     .task = Task::WritesFiles,
     .kind = ValueKind::File,
     .fileType = "svg",
     .read = [](Options& o, const std::string& v) { o.plotSvg = v; }},
    {.name = "--plot-stats",
     .section = Section::Plot,
     .help = "print the plot's report: per pen and in total, the length drawn and\n"
             "travelled with the pen up, lifts, lines, segments, bytes and the\n"
             "time, before and after optimising and in the steps' order",
     .runs = kPicture,
     .task = Task::PrintsText,
     .read = [](Options& o, const std::string&) { o.plotStats = true; }},
    {.name = "--plot-mode",
     .value = "MODE",
     .section = Section::Plot,
     .help = "outlines (each step's outline, one closed line; the default) or rails\n"
             "(vertex j of every step joined across the steps)",
     .runs = kPicture | kSweep,
     .kind = ValueKind::Word,
     .words = plotModes,
     .read = [](Options& o, const std::string& v) { readPlotSetting(o, "--plot-mode", "mode", v); },
     .check = [](Options& o) { needPlotOutput(o, "--plot-mode"); }},
    {.name = "--page",
     .value = "SIZE",
     .section = Section::Plot,
     .help = "the page: A5 to A0, Letter, Legal, Tabloid, or WxH in mm (default: A4)",
     .runs = kPicture | kSweep,
     .kind = ValueKind::Word,
     .words = pageNames,
     .read = [](Options& o, const std::string& v) { readPlotSetting(o, "--page", "page", v); },
     .check = [](Options& o) { needPlotOutput(o, "--page"); }},
    {.name = "--landscape",
     .section = Section::Plot,
     .help = "turn the page a quarter turn (default: portrait)",
     .runs = kPicture | kSweep,
     .read = [](Options& o,
                const std::string&) { readPlotSetting(o, "--landscape", "orientation", "landscape"); },
     .check = [](Options& o) { needPlotOutput(o, "--landscape"); }},
    {.name = "--margin",
     .value = "MM",
     .section = Section::Plot,
     .help = "the margin round the drawing, in mm (default: 10)",
     .runs = kPicture | kSweep,
     .read = [](Options& o, const std::string& v) { readPlotSetting(o, "--margin", "margin", v); },
     .check = [](Options& o) { needPlotOutput(o, "--margin"); }},
    {.name = "--plot-frame",
     .value = "FRAME",
     .section = Section::Plot,
     .help = "what is fitted to the page: picture (the picture's rectangle, lines\n"
             "clipped to it; the default) or drawing (every line's bounding box)",
     .runs = kPicture | kSweep,
     .kind = ValueKind::Word,
     .words = plotFrames,
     .read = [](Options& o, const std::string& v) { readPlotSetting(o, "--plot-frame", "frame", v); },
     .check = [](Options& o) { needPlotOutput(o, "--plot-frame"); }},
    {.name = "--pens",
     .value = "LIST",
     .section = Section::Plot,
     .help = "the pens, one layer each, as #RRGGBB:WIDTH:NAME apart by commas\n"
             "(\"#000000:0.3:black,#c00000:0.5:red\"; default: one black pen of\n"
             "0.3 mm); each line goes to the pen nearest its colour",
     .runs = kPicture | kSweep,
     .read = [](Options& o, const std::string& v) { readPlotSetting(o, "--pens", "pens", v); },
     .check = [](Options& o) { needPlotOutput(o, "--pens"); }},
    {.name = "--pens-from-run",
     .value = "K",
     .section = Section::Plot,
     .help = "K pens of the run's own colours (k-means in CIELAB), as wide as the\n"
             "first of --pens",
     .runs = kPicture | kSweep,
     .read = [](Options& o,
                const std::string& v) { readPlotSetting(o, "--pens-from-run", "pensFromRun", v); },
     .check = [](Options& o) { needPlotOutput(o, "--pens-from-run"); }},
    {.name = "--spacing",
     .value = "MM",
     .section = Section::Plot,
     .help = "keep a line only this far from the last one kept on its pen\n"
             "(default: the pen's width)",
     .runs = kPicture | kSweep,
     .read = [](Options& o, const std::string& v) { readPlotSetting(o, "--spacing", "spacing", v); },
     .check = [](Options& o) { needPlotOutput(o, "--spacing"); }},
    {.name = "--tolerance",
     .value = "MM",
     .section = Section::Plot,
     .help = "how far simplifying may move a line, and how near two ends must be\n"
             "to be joined (default: 0.05)",
     .runs = kPicture | kSweep,
     .read = [](Options& o, const std::string& v) { readPlotSetting(o, "--tolerance", "tolerance", v); },
     .check = [](Options& o) { needPlotOutput(o, "--tolerance"); }},
    {.name = "--plot-option",
     .value = "KEY=VALUE",
     .section = Section::Plot,
     .help = "any other plot option, as the [plot] section holds it: simplify,\n"
             "join, order (0 or 1), passes (improvement passes, default 12),\n"
             "penDownSpeed, penUpSpeed (mm/s, default 50 and 150), liftTime,\n"
             "dropTime (s, default 0.15). Repeatable",
     .runs = kPicture | kSweep,
     .read =
         [](Options& o, const std::string& v) {
             // The split is at the first '=', so the value may itself contain '='. E.g.
             // "penUpSpeed=150" gives key penUpSpeed and value 150, and the key is then checked by
             // readPlotSetting.
             const std::size_t eq = v.find('=');
             // Without any '=' there is no key to look up, so the option is refused before
             // readPlotSetting is reached.
             if (eq == std::string::npos)
                 throw UsageError("--plot-option takes KEY=VALUE, not " + quotedInput(v));
             // The error prefix stays "--plot-option" whatever key was given, since it is the
             // option the user typed.
             readPlotSetting(o, "--plot-option", v.substr(0, eq), v.substr(eq + 1));
         },
     .check = [](Options& o) { needPlotOutput(o, "--plot-option"); }},
    {.name = "--sweep",
     .value = "NAME=FROM:TO:COUNT",
     .section = Section::Sweeps,
     .help = "draw COUNT pictures with NAME (as for --set) stepped evenly from FROM\n"
             "to TO, both included; two --sweep options make a grid of every\n"
             "combination. The pictures go into --out DIR, named by their values\n"
             "(tbSteps=20_cb31=1.png), with DIR/index.html, a contact sheet showing\n"
             "them side by side. Every picture is drawn by its own run of the\n"
             "renderer, byte for byte the picture of that run made alone.\n"
             "NAME randomise steps the seed of --randomise: randomise=1:100:100\n"
             "is a contact sheet of a hundred surprises",
     .runs = kSweep,
     .task = Task::WritesFiles,
     .toSweepRuns = false,
     .kind = ValueKind::SettingName,
     .read = [](Options& o, const std::string& v) { o.sweeps.push_back(parseSweep(v)); },
     .check =
         [](Options& o) {
             // A grid has at most two axes; a third --sweep is refused and the message gives the
             // count.
             if (o.sweeps.size() > 2)
                 throw UsageError("give one or two --sweep options, not " + std::to_string(o.sweeps.size()));
             // Unlike --save and --frames, a sweep has no default folder: --out must be given
             // explicitly.
             if (!o.out) throw UsageError("--sweep writes its pictures into a folder: give --out DIR");
         }},
    {.name = "--sweep-plot",
     .section = Section::Sweeps,
     .help = "also write each picture's plot file beside it (NAME.plot.svg), with\n"
             "the plot options given",
     .runs = kSweep,
     .toSweepRuns = false,
     .read = [](Options& o, const std::string&) { o.sweepPlot = true; }},
    {.name = "--jobs",
     .shortName = "-j",
     .value = "N",
     .section = Section::Sweeps,
     .help = "pictures drawn at once (default: one per core); each is drawn on\n"
             "one thread unless --threads says otherwise",
     .runs = kSweep,
     .toSweepRuns = false,
     .read =
         [](Options& o, const std::string& v) {
             // The message names -j, the short form, even when --jobs was typed.
             o.jobs =
                 wholeNumber(v, 1, 1024, "-j takes the number of pictures drawn at once, 1 to 1024, not ");
         }},
    {.name = "--sweep-commands",
     .section = Section::Sweeps,
     .help = "print the command of every picture, one a line, and write the\n"
             "contact sheet, without drawing: for GNU parallel or a batch scheduler",
     .runs = kSweep,
     .toSweepRuns = false,
     .read = [](Options& o, const std::string&) { o.sweepCommands = true; }},
    {.name = "--threads",
     .value = "N",
     .section = Section::Sweeps,
     .help = "threads a run draws with (default: one per core); the picture is\n"
             "the same, byte for byte, on any number",
     .read =
         [](Options& o, const std::string& v) {
             // The same 1 to 1024 range as -j, but this row is passed on to a sweep's runs, where
             // it sets how many threads each picture is drawn with.
             o.threads = wholeNumber(
                 v, 1, 1024, "--threads takes the number of threads a run draws with, 1 to 1024, not ");
         }},
    {.name = "--quiet",
     .section = Section::Sweeps,
     .help = "no progress on standard error (progress is shown only on a terminal)",
     .toSweepRuns = false,
     .read = [](Options& o, const std::string&) { o.quiet = true; }},
    {.name = "--where",
     .section = Section::Sweeps,
     .help = "print the settings file, the path file and the save folder the\n"
             "window and the renderer use, and why: beside the program (portable),\n"
             "in your own folders (installed), or a folder chosen for saves",
     .task = Task::Answers,
     .read = [](Options& o, const std::string&) { o.where = true; }},
    {.name = "--help",
     .shortName = "-h",
     .section = Section::Sweeps,
     .help = "show this help",
     .task = Task::Answers,
     .read = [](Options& o, const std::string&) { o.help = true; }},
    {.name = "--version",
     .section = Section::Sweeps,
     .help = "show the version",
     .task = Task::Answers,
     .read = [](Options& o, const std::string&) { o.version = true; }},
    // A sweep's own runs report their progress to it as lines.
    {.name = "--progress-lines",
     .toSweepRuns = false,
     .read = [](Options& o, const std::string&) { o.progressLines = true; }},
    // A sweep's own runs: the picture's name is the sweep's making, so a link planted there
    // is replaced by the picture, never written through.
    {.name = "--replace-links",
     .toSweepRuns = false,
     .read = [](Options& o, const std::string&) { o.replaceLinks = true; }},
    // Prints the bash completion, which the build installs.
    {.name = "--bash-completion",
     .task = Task::Answers,
     .read = [](Options& o, const std::string&) { o.bashCompletion = true; }},
};

}  // namespace

std::span<const OptionRow> optionTable() {
    // A view of the static array, valid for the whole program, in declaration order.
    return kRows;
}

const OptionRow* findOption(std::string_view name) {
    for (const OptionRow& row : kRows)
        if (name == row.name || (!row.shortName.empty() && name == row.shortName)) return &row;
    // An unknown name gives nullptr; the caller decides what error that is.
    return nullptr;
}

std::string_view shownName(const OptionRow& row) {
    // The short name is preferred when a row has one: -j for --jobs, -h for --help, and the long
    // name otherwise.
    return row.shortName.empty() ? row.name : row.shortName;
}

std::vector<std::string> pathKinds() {
    // Both the completion words of --make-path and the list its check searches, so the two cannot
    // disagree.
    return {"hypotrochoid", "circle", "lissajous", "epitrochoid"};
}

}  // namespace quill
