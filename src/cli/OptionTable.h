#pragma once
// Every option of quillora-render, in one table: parsing, --help, the sweep's own command
// lines and the bash completion are all made from it. An option is one row here (with a
// field of Options that its row records) and its handling in the run's stage that uses it
// (RenderCli.cpp).
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/Overrides.h"
#include "cli/Sweep.h"

namespace quill {

// A command line the renderer refuses: it exits 2 and points to --help.
class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a command line asks for.
struct Options {
    std::optional<std::string> settings, style, path, makePath, png, svg, out, framesPng, video;
    int fps = 24;
    std::optional<std::pair<int, int>> mouse;
    // --randomise SEED or --randomise-colours SEED: applied before every --set
    std::optional<std::uint64_t> randomise;
    bool randomiseColoursOnly = false;
    std::vector<Override> overrides;  // --set and --size, in the order given
    std::vector<SweepAxis> sweeps;
    int jobs = 0;     // 0: one per core
    int threads = 0;  // 0: one per core
    bool sweepCommands = false, progressLines = false;
    // The plotter export: the file, the report, each picture of a sweep's plot file, and
    // the plot options as (key, value) of the [plot] section, in the order given.
    std::optional<std::string> plotSvg;
    bool plotStats = false, sweepPlot = false;
    std::vector<std::pair<std::string, std::string>> plotSettings;
    bool replaceLinks = false;      // the output names are the program's own (a sweep's pictures)
    std::vector<std::string> args;  // as given, for the sweep's own runs
    bool dump = false, list = false, quiet = false, save = false, frames = false, help = false,
         version = false, where = false, bashCompletion = false;
};

// The kinds of run a command line asks for: one picture (the default), the frame batch
// (--frames) or a sweep (--sweep).
enum RunKind : unsigned { kPicture = 1, kFrames = 2, kSweep = 4, kAnyRun = 7 };

// The headings of --help; a Hidden option is left out of --help and of the completion.
enum class Section { Settings, Path, Output, Plot, Sweeps, Hidden };

// What the run does for an option on its own: the messages that list such options name
// the ones that write files first, then those that print. An answer (--help) is given at
// once, and no other option is then checked.
enum class Task { None, WritesFiles, PrintsText, Answers };

// What the shell offers as an option's value.
enum class ValueKind {
    Text,        // nothing to offer
    File,        // files (of fileType, with folders, when given)
    Folder,      // folders
    Word,        // one of words()
    SettingName  // a control's name, as --list-settings lists them, followed by '='
};

struct OptionRow {
    std::string_view name;                     // "--settings"
    std::string_view shortName = {};           // "-j", which also takes its value joined: -j4
    std::string_view value = {};               // the value's name in --help; empty: takes none
    Section section = Section::Hidden;         // its heading in --help
    std::string_view help = {};                // --help's text, its lines apart by '\n'
    unsigned runs = kAnyRun;                   // the kinds of run it goes with
    std::string_view needs = {};               // an option it goes with ("--video" for --fps)
    Task task = Task::None;                    // what it does on its own
    bool toSweepRuns = true;                   // passed on to each picture of a sweep
    ValueKind kind = ValueKind::Text;          // what the shell offers as its value
    std::string_view fileType = {};            // ValueKind::File: the files' extension
    std::vector<std::string> (*words)() = {};  // ValueKind::Word: the values it takes
    // Records the option (its value, when it takes one) in the options; throws UsageError or
    // OverrideError when the value is not one it takes.
    void (*read)(Options&, const std::string& value) = {};
    // Checks (and settles) what can be checked only once the whole command line is read;
    // throws UsageError or OverrideError.
    void (*check)(Options&) = {};
};

// The rows in --help's order.
std::span<const OptionRow> optionTable();

// The row of a name as given (its long or short name), or nullptr.
const OptionRow* findOption(std::string_view name);

// The name that messages use: the short name, when there is one ("-j").
std::string_view shownName(const OptionRow& row);

// The path generators --make-path takes.
std::vector<std::string> pathKinds();

}  // namespace quill
