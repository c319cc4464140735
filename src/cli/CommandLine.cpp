#include "cli/CommandLine.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "cli/MessageText.h"

namespace quill {

namespace {

// The options that ask for a kind of run other than one picture, and what the run says
// when it is given an option it does not go with. Checked in this order.
struct RunAsked {
    RunKind kind;
    std::string_view option;
    std::string_view refusal;
};
constexpr RunAsked kRunsAsked[] = {
    {kFrames, "--frames", "--frames writes every frame's files itself"},
    {kSweep, "--sweep", "--sweep writes its own pictures"},
};

using Given = std::set<const OptionRow*>;

bool given(const Given& g, std::string_view name) {
    return g.count(findOption(name)) != 0;
}

// Calls `take` with each option's row, its value ("" without one) and the arguments it took.
void forEachOption(
    const std::vector<std::string>& args,
    const std::function<void(const OptionRow&, const std::string&, std::span<const std::string>)>& take) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (const OptionRow* row = findOption(a)) {
            if (row->value.empty()) {
                take(*row, "", std::span(args).subspan(i, 1));
                continue;
            }
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw UsageError("option " + quotedInput(a) + " needs a value");
            take(*row, args[i + 1], std::span(args).subspan(i, 2));
            ++i;
            continue;
        }
        // A short name takes its value joined to it too: -j4.
        const auto joined = std::find_if(optionTable().begin(), optionTable().end(), [&](const OptionRow& r) {
            return !r.shortName.empty() && !r.value.empty() && a.size() > r.shortName.size() &&
                   a.compare(0, r.shortName.size(), r.shortName) == 0;
        });
        if (joined == optionTable().end()) throw UsageError("unknown option " + quotedInput(a));
        take(*joined, a.substr(joined->shortName.size()), std::span(args).subspan(i, 1));
    }
}

// Names options in messages: those that write files first, then those that print, each in
// the table's order.
std::string listed(std::vector<const OptionRow*> rows) {
    auto rank = [](const OptionRow* r) {
        return r->task == Task::WritesFiles ? 0 : r->task == Task::PrintsText ? 1 : 2;
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const OptionRow* a, const OptionRow* b) { return rank(a) < rank(b); });
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) text += i + 1 == rows.size() ? " or " : ", ";
        text += shownName(*rows[i]);
    }
    return text;
}

// The options that go only with this kind of run need the option that asks for it (or the
// one they name); when it is asked for, the options it does not go with are refused. Those
// asking for a kind checked earlier are refused too: a command line asking for both the
// frame batch and a sweep is refused by the sweep, naming --frames.
void checkRun(Options& o, const Given& g, std::size_t at) {
    const RunAsked& run = kRunsAsked[at];
    for (const OptionRow& row : optionTable()) {
        if (row.runs != run.kind || row.name == run.option || !g.count(&row)) continue;
        const std::string_view needed = row.needs.empty() ? run.option : row.needs;
        if (!given(g, needed))
            throw UsageError(std::string(shownName(row)) + " goes with " + std::string(needed));
        if (row.check) row.check(o);
    }
    if (!given(g, run.option)) return;
    const OptionRow& asking = *findOption(run.option);
    if (asking.check) asking.check(o);
    auto askedEarlier = [&](const OptionRow& row) {
        return std::any_of(kRunsAsked, kRunsAsked + at,
                           [&](const RunAsked& r) { return r.option == row.name; });
    };
    // The message names the refused options that do something on their own, and any other
    // refused one that was given (the plot options are many, and each says little alone).
    std::vector<const OptionRow*> refused;
    bool refusedGiven = false;
    for (const OptionRow& row : optionTable())
        if (!(row.runs & run.kind) && ((row.runs & kPicture) || askedEarlier(row))) {
            if (row.task != Task::None || g.count(&row)) refused.push_back(&row);
            refusedGiven = refusedGiven || g.count(&row);
        }
    if (refusedGiven) throw UsageError(std::string(run.refusal) + "; it does not go with " + listed(refused));
}

const char* const kHelpHead = R"(Usage: quillora-render [options]

Draws QuIlLora pictures without the window: loads a style from the settings file exactly
as the window does, draws one run (or the frame batch) and writes what you ask for.
The settings file is only read: the renderer works on a private copy of it.

)";

const char* const kHelpTail = R"(
Examples
  quillora-render --style lissajous --png lissa.png
  quillora-render --settings my.ini --make-path circle --svg circle.svg --png circle.png
  quillora-render --style sine --save --out ~/art
  quillora-render --frames --frames-png frames --out frames
  quillora-render --style circles --frames --video circles.mp4 --fps 30 --out frames
  quillora-render --style tan --sweep steps=20:200:4 --sweep StartBumps=0:12:4 --out sweep
  quillora-render --settings my.ini --dump-settings
  quillora-render --style lissajous --set steps=120 --set cb31=1 --size 1200x800 --png l.png
  quillora-render --style tan --list-settings | grep -i grain
  quillora-render --settings picture.png --png again.png
  quillora-render --style sine --plot-svg sine.svg --pens-from-run 3 --page A3 --landscape
  quillora-render --settings plot.svg --plot-stats

A vertex so far out that its pixel cannot be represented is left out of the picture, as
in the window; the renderer says so once, with the number of such vertices, and goes on.

Exit status: 0 done, 1 the drawing or a file failed (the message says why), 2 bad arguments.
)";

// Where an option's text starts on its line.
constexpr std::size_t kHelpColumn = 22;

std::string_view heading(Section s) {
    switch (s) {
        case Section::Settings:
            return "Settings";
        case Section::Path:
            return "Path";
        case Section::Output:
            return "Output";
        case Section::Plot:
            return "Plotter";
        case Section::Sweeps:
            return "Sweeps";
        case Section::Hidden:
            break;
    }
    return {};
}

// "-j N, --jobs N"
std::string synopsis(const OptionRow& row) {
    const std::string value = row.value.empty() ? "" : " " + std::string(row.value);
    std::string text;
    if (!row.shortName.empty()) text = std::string(row.shortName) + value + ", ";
    return text + std::string(row.name) + value;
}

}  // namespace

Options parseArgs(const std::vector<std::string>& args) {
    Options o;
    Given g;
    forEachOption(args, [&](const OptionRow& row, const std::string& value, std::span<const std::string>) {
        row.read(o, value);
        g.insert(&row);
    });
    const auto table = optionTable();
    if (std::any_of(g.begin(), g.end(), [](const OptionRow* r) { return r->task == Task::Answers; }))
        return o;
    // The options that go with one picture are checked first, in the table's order, then each
    // kind of run with its own options.
    for (const OptionRow& row : table)
        if ((row.runs & kPicture) && row.check && g.count(&row)) row.check(o);
    for (std::size_t at = 0; at < std::size(kRunsAsked); ++at) checkRun(o, g, at);
    std::vector<const OptionRow*> tasks;
    for (const OptionRow& row : table)
        if (row.task == Task::WritesFiles || row.task == Task::PrintsText) tasks.push_back(&row);
    if (std::none_of(tasks.begin(), tasks.end(), [&](const OptionRow* r) { return g.count(r) != 0; }))
        throw UsageError("nothing to do: give " + listed(tasks));
    return o;
}

std::string helpText() {
    std::string text = kHelpHead;
    std::optional<Section> section;
    for (const OptionRow& row : optionTable()) {
        if (row.section == Section::Hidden) continue;
        if (row.section != section) text += std::string(heading(row.section)) + "\n";
        section = row.section;
        std::string line = "  " + synopsis(row);
        // A synopsis too long for the column has the text start on the next line.
        if (line.size() + 2 > kHelpColumn) {
            text += line + "\n";
            line.clear();
        }
        line.resize(kHelpColumn, ' ');
        std::string_view help = row.help;
        for (std::size_t end; (end = help.find('\n')) != std::string_view::npos; help.remove_prefix(end + 1))
            line += std::string(help.substr(0, end)) + "\n" + std::string(kHelpColumn, ' ');
        text += line + std::string(help) + "\n";
    }
    return text + kHelpTail;
}

std::vector<std::string> sweepBaseArgs(const std::vector<std::string>& args) {
    std::vector<std::string> base;
    forEachOption(args, [&](const OptionRow& row, const std::string&, std::span<const std::string> words) {
        if (row.toSweepRuns) base.insert(base.end(), words.begin(), words.end());
    });
    return base;
}

}  // namespace quill
