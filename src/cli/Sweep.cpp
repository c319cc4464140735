/*
 * Turns --sweep axes into a grid of renderer command lines, draws them with parallel child
 * renderers, and writes an HTML contact sheet of the results. parseSweep reads NAME=FROM:TO:COUNT.
 * planSweep resolves each name to a control or to seeds, spreads the values and tries each one
 * through applyOverride, and runSweep builds one Variation per combination. runSweep hands the
 * variations out in batches to child processes started with kSweepBatchOption; each child runs
 * runSweepBatch, which draws its counted argument lists in turn and reports on standard error with
 * lines that begin with kBatchMark. The parent polls the children's pipes, turns those lines into
 * each variation's state and a progress line, and finally writes index.html.
 */
#include "cli/Sweep.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <set>

#include "base/ChildProcess.h"
#include "base/Errors.h"
#include "base/FileIo.h"
#include "base/NumberText.h"
#include "cli/MessageText.h"
#include "cli/Overrides.h"
#include "panel/ControlPanel.h"
#include "panel/ControlText.h"
#include "settings/SettingNames.h"
#include "studio/Randomise.h"
#include "studio/Studio.h"

namespace fs = std::filesystem;

namespace quill {
namespace {

// The plot file beside a sweep's picture: "tbSteps=20.png" gives "tbSteps=20.plot.svg".
std::string sweepPlotName(const std::string& picture) {
    // Drops the last four characters, the ".png" that sweepFileName appends, before adding the
    // plot suffix.
    return picture.substr(0, picture.size() - 4) + ".plot.svg";
}

// At most this many values on one axis (checked in parseSweep), and at most kMostVariations
// pictures in one sweep with all axes multiplied (checked in planSweep).
constexpr int kMostValues = 1000;
constexpr std::size_t kMostVariations = 10000;

// True only when the whole of s is one base-10 int. Empty text, trailing characters, a leading '+'
// or space, and values out of int's range all fail; a leading '-' is accepted.
bool wholeNumber(std::string_view s, int& v) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// FROM, FROM + (TO - FROM) / (COUNT - 1), ... TO.
long double between(long double from, long double to, int i, int count) {
    // One value needs no spacing and would divide by zero, so it is FROM and TO goes unused.
    // Otherwise FROM 10, TO 100, COUNT 10 gives 10 + 90 * 1 / 9 = 20 at i = 1, and i = 9 gives
    // exactly TO.
    if (count == 1) return from;
    return from + (to - from) * static_cast<long double>(i) / static_cast<long double>(count - 1);
}

// An item's own text is tried first, so an item that reads like a number wins over that index.
// Otherwise a whole number in 0..items-1 is taken as the index, and anything else gives -1.
int listIndex(const ListControl& list, const std::string& text) {
    const auto& items = list.items();
    const auto it = std::find(items.begin(), items.end(), text);
    if (it != items.end()) return static_cast<int>(it - items.begin());
    int i = -1;
    return wholeNumber(text, i) && i >= 0 && i < static_cast<int>(items.size()) ? i : -1;
}

// Spreads COUNT values from FROM to TO by the control's kind, each as text that --set accepts.
// Edit fields interpolate the numbers and format them with '.'. Lists interpolate item indices and
// round to the nearest item, so FROM may come after TO and the values then run backwards. Every
// other kind interpolates whole numbers. Rounding can repeat a value: 0 to 2 in 5 gives 0, 0.5, 1,
// 1.5, 2, which lround makes 0, 1, 1, 2, 2, and planSweep rejects the repeat.
std::vector<std::string> valuesFor(const Control& c, const SweepAxis& a) {
    std::vector<std::string> values;
    switch (c.kind()) {
        case ControlKind::Edit: {
            const auto from = parseNumber(a.from, '.'), to = parseNumber(a.to, '.');
            if (!from || !to)
                throw OverrideError(a.option + ": " + c.name() +
                                    " is an edit field; FROM and TO are numbers");
            for (int i = 0; i < a.count; ++i)
                values.push_back(formatPathNumber(static_cast<double>(between(*from, *to, i, a.count)), '.'));
            break;
        }
        case ControlKind::List: {
            const auto& list = static_cast<const ListControl&>(c);
            const int from = listIndex(list, a.from), to = listIndex(list, a.to);
            if (from < 0 || to < 0)
                throw OverrideError(a.option + ": " + c.name() + " takes " + acceptedText(c));
            for (int i = 0; i < a.count; ++i)
                values.push_back(
                    list.items()[static_cast<std::size_t>(std::lround(between(from, to, i, a.count)))]);
            break;
        }
        default: {
            int from = 0, to = 0;
            if (!wholeNumber(a.from, from) || !wholeNumber(a.to, to))
                throw OverrideError(a.option + ": " + c.name() + " takes " + acceptedText(c));
            for (int i = 0; i < a.count; ++i)
                values.push_back(std::to_string(std::lround(between(from, to, i, a.count))));
        }
    }
    return values;
}

// Letters, digits, '.', '-' and '+' stay and every other byte becomes '_', so "a b/c" gives
// "a_b_c". An empty value gives "empty" rather than a bare "NAME=" file name.
std::string fileSafe(const std::string& value) {
    if (value.empty()) return "empty";
    std::string out = value;
    for (char& ch : out)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '.' && ch != '-' && ch != '+') ch = '_';
    return out;
}

// Leaves an argument bare when every character is one a POSIX shell reads literally here.
// Otherwise it wraps the argument in single quotes, and since nothing can be escaped inside them,
// each ' becomes '\'' (close, escaped quote, reopen): it's gives 'it'\''s'. An empty argument
// becomes ''.
std::string shellQuote(const std::string& arg) {
    const bool plain = !arg.empty() && std::all_of(arg.begin(), arg.end(), [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) ||
               std::string_view("_./=:,+-@%").find(ch) != std::string_view::npos;
    });
    if (plain) return arg;
    std::string out = "'";
    for (char ch : arg) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
}

// Joins the quoted arguments with single spaces, giving a line that can be pasted into a shell to
// draw one variation again.
std::string commandLine(const std::vector<std::string>& argv) {
    std::string out;
    for (const std::string& a : argv) out += (out.empty() ? "" : " ") + shellQuote(a);
    return out;
}

// Escapes the four characters that matter in element text and in the double-quoted attribute
// values writeContactSheet writes; every other byte is copied unchanged.
std::string html(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

// Every combination, the first axis changing fastest: at[0] is the column, at[1] the row.
std::vector<std::vector<std::size_t>> combinations(const std::vector<SweepAxis>& axes) {
    // Only the first two axes are read, and with one axis there is a single row. Three column
    // values and two row values give {0,0}, {1,0}, {2,0}, {0,1}, {1,1}, {2,1}; writeContactSheet
    // relies on this order when it finds a cell at r * columns + c.
    std::vector<std::vector<std::size_t>> all;
    const std::size_t rows = axes.size() > 1 ? axes[1].values.size() : 1;
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t col = 0; col < axes[0].values.size(); ++col)
            all.push_back(axes.size() > 1 ? std::vector<std::size_t>{col, r} : std::vector<std::size_t>{col});
    return all;
}

// The children run this same executable, which the Linux link /proc/self/exe names. When the link
// cannot be read, the bare program name is used and left to the PATH search.
std::string rendererPath() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("quillora-render") : self.string();
}

// One picture of the sweep. state starts Waiting and becomes Running once a child takes its batch.
// It ends Done or Failed from the child's finished marker, or Failed when the child cannot be
// started or ends without reporting it.
struct Variation {
    std::string file;               // name inside the folder
    std::string caption;            // "tbSteps=20, cb31=1"
    std::vector<std::string> argv;  // the command that draws it alone
    enum class State { Waiting, Running, Done, Failed } state = State::Waiting;
};

// Builds each variation's standalone command: the executable and the base arguments, then one
// --set CONTROL=VALUE per axis (--randomise SEED for the randomise axis), then the PNG path in
// outDir, --replace-links and --quiet, plus a plot path when plots are asked for. The caption
// joins the same CONTROL=VALUE pieces, for example "tbSteps=20, cb31=1".
std::vector<Variation> variations(const SweepRun& run) {
    std::vector<Variation> out;
    const std::string exe = rendererPath();
    for (const auto& at : combinations(run.axes)) {
        Variation v;
        v.file = sweepFileName(run.axes, at);
        v.argv.push_back(exe);
        v.argv.insert(v.argv.end(), run.baseArgs.begin(), run.baseArgs.end());
        for (std::size_t k = 0; k < run.axes.size(); ++k) {
            const std::string set = run.axes[k].control + "=" + run.axes[k].values[at[k]];
            if (run.axes[k].control == kRandomiseSweep)
                v.argv.insert(v.argv.end(), {"--randomise", run.axes[k].values[at[k]]});
            else
                v.argv.insert(v.argv.end(), {"--set", set});
            v.caption += (k ? ", " : "") + set;
        }
        v.argv.insert(v.argv.end(),
                      {"--png", (fs::path(run.outDir) / v.file).string(), "--replace-links", "--quiet"});
        if (run.plots)
            v.argv.insert(v.argv.end(),
                          {"--plot-svg", (fs::path(run.outDir) / sweepPlotName(v.file)).string()});
        // The pictures are drawn side by side, so each on one thread unless asked otherwise.
        if (std::find(run.baseArgs.begin(), run.baseArgs.end(), "--threads") == run.baseArgs.end())
            v.argv.insert(v.argv.end(), {"--threads", "1"});
        out.push_back(std::move(v));
    }
    return out;
}

// The page shows the base command as "quillora-render" followed by the base arguments, while each
// picture's hover text is its full command line, executable path included.
void writeContactSheet(const SweepRun& run, const std::vector<Variation>& vars) {
    const auto& cols = run.axes[0];
    std::string title = "QuIlLora sweep of " + cols.control;
    if (run.axes.size() > 1) title += " and " + run.axes[1].control;
    std::string base = "quillora-render";
    for (const std::string& a : run.baseArgs) base += " " + shellQuote(a);

    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + html(title) +
        "</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 1em; background: #f4f4f4; color: #222; }\n"
        "table { border-collapse: collapse; }\n"
        "th, td { padding: 4px; text-align: center; vertical-align: middle; }\n"
        "th { font-family: monospace; font-weight: normal; }\n"
        ".sheet { display: flex; flex-wrap: wrap; gap: 8px; }\n"
        ".cell { margin: 0; }\n"
        "img { width: 200px; height: auto; border: 1px solid #bbb; background: #fff; display: block; }\n"
        ".caption { font: 12px monospace; max-width: 200px; overflow-wrap: anywhere; }\n"
        ".failed { width: 200px; height: 200px; border: 1px dashed #a00; color: #a00; display: flex;"
        " align-items: center; justify-content: center; }\n"
        "</style>\n</head>\n<body>\n<h1>" +
        html(title) + "</h1>\n<p>Every picture is the run of <code>" + html(base) +
        "</code> with the values under it. Each PNG file carries its settings: open the one you like in "
        "QuIlLora, or hover over it for the command that draws it again.</p>\n";

    // Links and image sources are bare file names, which resolve because index.html is written
    // into the same folder as the pictures. A failed variation gets a dashed box in place of its
    // picture, so the grid keeps its shape.
    auto figure = [&](const Variation& v) {
        std::string f = "<div class=\"cell\">";
        if (v.state == Variation::State::Failed)
            f += "<div class=\"failed\">failed</div>";
        else
            f += "<a href=\"" + html(v.file) + "\"><img src=\"" + html(v.file) + "\" alt=\"" +
                 html(v.caption) + "\" title=\"" + html(commandLine(v.argv)) + "\" loading=\"lazy\"></a>";
        return f + "<div class=\"caption\">" + html(v.caption) + "</div></div>";
    };

    // One axis lays the pictures out as a wrapping strip in sweep order. Two axes make a table
    // whose columns are the first axis's values and whose rows are the second's.
    if (run.axes.size() == 1) {
        page += "<div class=\"sheet\">\n";
        for (const Variation& v : vars) page += figure(v) + "\n";
        page += "</div>\n";
    } else {
        const auto& rows = run.axes[1];
        page += "<table>\n<tr><th>" + html(rows.control) + " \\ " + html(cols.control) + "</th>";
        for (const std::string& value : cols.values) page += "<th>" + html(value) + "</th>";
        page += "</tr>\n";
        for (std::size_t r = 0; r < rows.values.size(); ++r) {
            page += "<tr><th>" + html(rows.values[r]) + "</th>";
            for (std::size_t c = 0; c < cols.values.size(); ++c)
                page += "<td>" + figure(vars[r * cols.values.size() + c]) + "</td>";
            page += "</tr>\n";
        }
        page += "</table>\n";
    }
    page += "</body>\n</html>\n";
    // The sheet's name is the program's own, like the pictures': a link there is replaced.
    const std::string file = (fs::path(run.outDir) / "index.html").string();
    // Any non-zero error number from the atomic write becomes a FileError naming the file, which
    // ends the sweep.
    if (const int e = writeFileAtomically(file, page, NameOrigin::Program); e != 0)
        throw FileError(ioErrorText(file, e));
}

// One running batch of variations: its process and the read end of its standard error.
struct Child {
    std::vector<std::size_t> batch;  // the variations, in the order it draws them
    std::size_t current = 0;         // the one it is drawing, an index into batch
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // a line not yet ended
    // Taken from the last "progress STEP STEPS" line of the current variation. Both are reset to 0
    // when the next variation starts, and STEPS 0 is shown as "-".
    int step = 0, steps = 0;
};

// The most variations one process draws: enough that starting it costs little per picture,
// few enough that the jobs finish together and a failure that ends it takes few pictures.
constexpr std::size_t kMostPerBatch = 16;
// batchSize uses this and kMostPerBatch as a batch's lower and upper bounds when there is more
// than one job.
constexpr std::size_t kFewestPerBatch = 4;

// The next batch's size: the remaining variations shared out, smaller towards the end so
// that no job is left drawing alone, but not so small that starting processes dominates;
// every job gets a share of a short sweep.
std::size_t batchSize(std::size_t remaining, int jobs) {
    // With one job, batches simply take up to 16 at a time. Otherwise the share is half an even
    // split, kept between 4 and 16 but never above an even split. For 100 left over 4 jobs:
    // ceil(100/8) = 13, then min(13, 25) = 13. For 10 left over 4 jobs: 2, raised to 4, then
    // min(4, 3) = 3. The result is from 1 to remaining whenever remaining is at least 1.
    if (jobs <= 1) return std::min(remaining, kMostPerBatch);
    const std::size_t n = static_cast<std::size_t>(jobs);
    const std::size_t share =
        std::clamp<std::size_t>((remaining + 2 * n - 1) / (2 * n), kFewestPerBatch, kMostPerBatch);
    return std::min(share, (remaining + n - 1) / n);
}

// Starts a renderer that draws the variations one after another, each as its command alone
// would: "--sweep-batch N ARGS... N ARGS..." (the arguments without the program).
bool spawnChild(Child& child, const std::vector<Variation>& vars, bool progress) {
    int fds[2];
    // Both pipe ends close on exec, so children started later do not inherit them and hold this
    // pipe open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Each variation becomes its argument count followed by its arguments without the program.
    // {exe, --set, a=1, --png, p} adds "4 --set a=1 --png p", or "5 --set a=1 --png p
    // --progress-lines" when progress is shown; this is the layout runSweepBatch reads back.
    std::vector<std::string> args = {vars[child.batch.front()].argv.front(), kSweepBatchOption};
    for (std::size_t i : child.batch) {
        const std::vector<std::string>& argv = vars[i].argv;
        args.push_back(std::to_string(argv.size() - 1 + (progress ? 1 : 0)));
        args.insert(args.end(), argv.begin() + 1, argv.end());
        if (progress) args.push_back("--progress-lines");
    }
    // A run of the renderer removes its own temporary files when it is stopped, so SIGTERM
    // is what it gets should this one die first.
    child.pid = startChild(args, nothing, -1, fds[1], SIGTERM);
    if (nothing >= 0) ::close(nothing);
    ::close(fds[1]);
    if (child.pid < 0) {
        ::close(fds[0]);
        return false;
    }
    child.fd = fds[0];
    return true;
}

// A single status line on err, redrawn in place with a carriage return and ended with the
// erase-to-end-of-line sequence, so a shorter line leaves no trace of a longer one.
class ProgressLine {
public:
    ProgressLine(bool show, std::ostream& err)
        : show_(show), err_(err), start_(std::chrono::steady_clock::now()) {}

    // Redraws at most every 100 ms unless force is set, showing each running child's percent of
    // its current picture. The estimate scales the elapsed time by the share left: 20 s for 5 of
    // 25 done gives 20 / 5 * 20 = 80 s left.
    void draw(std::size_t done, std::size_t total, const std::vector<Child>& running, bool force = false) {
        if (!show_) return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && drawn_ && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        drawn_ = true;
        std::string line = "\rvariations " + std::to_string(done) + "/" + std::to_string(total);
        if (!running.empty()) {
            line += ", running:";
            for (const Child& c : running)
                line += " " + (c.steps > 0 ? std::to_string(c.step * 100 / c.steps) + "%" : std::string("-"));
        }
        if (done > 0 && done < total) {
            const double elapsed = std::chrono::duration<double>(now - start_).count();
            const long left =
                std::lround(elapsed / static_cast<double>(done) * static_cast<double>(total - done));
            line += ", about " + std::to_string(left) + " s left";
        }
        line += "\033[K";
        err_ << line << std::flush;
    }
    // Called before any other message is written, so the message does not land after a partial
    // status line; the next draw then starts fresh.
    void clear() {
        if (show_ && drawn_) err_ << "\r\033[K" << std::flush;
        drawn_ = false;
    }

private:
    bool show_;
    std::ostream& err_;
    std::chrono::steady_clock::time_point start_, last_{};
    bool drawn_ = false;
};

// Reads what a child wrote: its batch's markers and progress lines update it, anything else
// is a message passed on with the name of the variation it was drawing. A variation is
// finished only once the batch's folder is synced. Returns false at the end of its output.
bool readChild(Child& child, std::vector<Variation>& vars, std::size_t& failed, std::size_t& done,
               ProgressLine& line, std::ostream& err) {
    // One read per call, since poll reported the pipe ready, and EINTR leaves everything for the
    // next round. On end of file or another read error, the complete lines already held are still
    // handled before false is returned.
    char buf[4096];
    const ssize_t n = ::read(child.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) return true;
    if (n > 0) child.pending.append(buf, static_cast<std::size_t>(n));
    const auto name = [&] { return escapeControls(vars[child.batch[child.current]].file); };
    // Only whole lines are handled. A partial line stays in pending until its newline arrives in a
    // later read.
    for (std::size_t eol; (eol = child.pending.find('\n')) != std::string::npos;) {
        const std::string text = child.pending.substr(0, eol);
        child.pending.erase(0, eol + 1);
        int s = 0, m = 0;
        if (std::sscanf(text.c_str(), "progress %d %d", &s, &m) == 2) {
            child.step = s;
            child.steps = m;
            continue;
        }
        // Marker lines carry an index into batch. "variation K" makes K the current one, and
        // "finished K STATUS" ends K as Done for status 0 or Failed otherwise. An out-of-range
        // index is ignored, and a variation no longer Running is not counted again.
        if (!text.empty() && text[0] == kBatchMark) {
            if (std::sscanf(text.c_str() + 1, "variation %d", &s) == 1 && s >= 0 &&
                static_cast<std::size_t>(s) < child.batch.size()) {
                child.current = static_cast<std::size_t>(s);
                child.step = child.steps = 0;
            } else if (std::sscanf(text.c_str() + 1, "finished %d %d", &s, &m) == 2 && s >= 0 &&
                       static_cast<std::size_t>(s) < child.batch.size()) {
                Variation& v = vars[child.batch[static_cast<std::size_t>(s)]];
                if (v.state == Variation::State::Running) {
                    v.state = m == 0 ? Variation::State::Done : Variation::State::Failed;
                    failed += m != 0;
                    ++done;
                }
            }
            continue;
        }
        // Any other line is a message from the child, tagged with the current variation's file
        // name, with the child's own prefix dropped. "quillora-render: cannot write", written
        // while drawing tbSteps=20.png, is shown as "quillora-render: tbSteps=20.png: cannot
        // write".
        const std::string prefix = "quillora-render: ";
        line.clear();
        err << prefix << name() << ": "
            << escapeControls(text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text) << "\n";
    }
    if (n > 0) return true;
    // Text after the last newline at end of output is still passed on, tagged the same way.
    if (!child.pending.empty()) {
        line.clear();
        err << "quillora-render: " << name() << ": " << escapeControls(child.pending) << "\n";
    }
    return false;
}

}  // namespace

// Splits at the first '=' and the next two ':' after it, and allows no third. "tbSteps=10:100:10"
// gives name tbSteps, FROM "10", TO "100" and COUNT 10. An empty name, a missing part, or a COUNT
// outside 1..kMostValues throws; FROM and TO are checked later, against the control's kind.
SweepAxis parseSweep(const std::string& text) {
    SweepAxis a;
    a.option = "--sweep " + text;
    const auto eq = text.find('=');
    const auto c1 = text.find(':', eq == std::string::npos ? 0 : eq);
    const auto c2 = c1 == std::string::npos ? c1 : text.find(':', c1 + 1);
    if (eq == std::string::npos || eq == 0 || c2 == std::string::npos ||
        text.find(':', c2 + 1) != std::string::npos ||
        !wholeNumber(std::string_view(text).substr(c2 + 1), a.count) || a.count < 1 || a.count > kMostValues)
        throw OverrideError("--sweep takes NAME=FROM:TO:COUNT with COUNT from 1 to " +
                            std::to_string(kMostValues) + " (for example --sweep tbSteps=10:100:10), not " +
                            quotedInput(text));
    a.name = text.substr(0, eq);
    a.from = text.substr(eq + 1, c1 - eq - 1);
    a.to = text.substr(c1 + 1, c2 - c1 - 1);
    return a;
}

// Each character of the name is lowered and compared with kRandomiseSweep as it stands. Any
// capitalisation of that spelling matches, and nothing longer or shorter does.
bool isRandomiseSweep(const SweepAxis& axis) {
    const std::string_view name = axis.name;
    return name.size() == std::string_view(kRandomiseSweep).size() &&
           std::equal(name.begin(), name.end(), kRandomiseSweep,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

namespace {

// Seeds from FROM to TO, evenly spaced and rounded to whole numbers.
std::vector<std::string> seedsFor(const SweepAxis& a) {
    // Seeds are spread like other values, but in long double and rounded with nearbyint, which
    // under the default rounding mode sends halves to the even neighbour. 1 to 4 in 3 gives 1, 2.5
    // and 4, which become 1, 2 and 4. Both ends must parse as 64-bit seeds.
    std::uint64_t from = 0, to = 0;
    if (!parseSeed(a.from, from) || !parseSeed(a.to, to))
        throw OverrideError(a.option +
                            ": randomise takes seeds, whole numbers from 0 to 18446744073709551615");
    std::vector<std::string> values;
    for (int i = 0; i < a.count; ++i) {
        const long double v =
            between(static_cast<long double>(from), static_cast<long double>(to), i, a.count);
        values.push_back(std::to_string(static_cast<std::uint64_t>(std::nearbyint(v))));
    }
    return values;
}

}  // namespace

// Fills each axis's control and values in place, and throws OverrideError at the first problem,
// before anything is drawn. Each value is tried through applyOverride, so values --set would
// refuse are refused here too; afterwards the studio holds the last value of each axis. control
// becomes the control's own name, the one file names and --set use.
void planSweep(Studio& studio, std::vector<SweepAxis>& axes) {
    std::size_t total = 1;
    for (SweepAxis& a : axes) {
        if (isRandomiseSweep(a)) {
            a.control = kRandomiseSweep;
            a.values = seedsFor(a);
            if (std::set<std::string>(a.values.begin(), a.values.end()).size() != a.values.size())
                throw OverrideError(a.option + ": randomise would take a seed twice; ask for fewer values");
            total *= a.values.size();
            continue;
        }
        Control* c = findSetting(studio.panel(), a.name);
        // An unknown name gets --set's message, with the closest names.
        if (!c) {
            // If applyOverride returns instead of throwing, the line after it still ends the plan
            // with an error.
            applyOverride(studio, Override{a.name, a.from, a.option, false});
            throw OverrideError(a.option + ": " + a.name + " is not a setting");
        }
        a.control = c->name();
        a.values = valuesFor(*c, a);
        std::set<std::string> seen;
        for (const std::string& v : a.values) {
            if (!seen.insert(v).second)
                throw OverrideError(a.option + ": " + a.control + " would take the value " + v +
                                    " twice; ask for fewer values");
            applyOverride(studio, Override{a.control, v, a.option, false});
        }
        total *= a.values.size();
    }
    // Two axes on one control would set it twice in every command, so that is refused. The product
    // of the value counts is then held to kMostVariations.
    if (axes.size() == 2 && axes[0].control == axes[1].control)
        throw OverrideError("the two sweeps change the same control, " + axes[0].control);
    if (total > kMostVariations)
        throw OverrideError("the sweep makes " + std::to_string(total) + " pictures; at most " +
                            std::to_string(kMostVariations) + " in one sweep");
}

// Joins the control names as they stand with the values passed through fileSafe, separated by '_':
// "tbSteps=20_cb31=1.png".
std::string sweepFileName(const std::vector<SweepAxis>& axes, const std::vector<std::size_t>& at) {
    std::string name;
    for (std::size_t k = 0; k < axes.size(); ++k)
        name += (k ? "_" : "") + axes[k].control + "=" + fileSafe(axes[k].values[at[k]]);
    return name + ".png";
}

// Accepts index.html, and any NAME=... picture or plot whose NAME (up to the first '=') is the
// randomise name or exactly a control's own name, not merely a name findSetting would accept. The
// static panel is built on the first call and reused after that.
bool isSweepFileName(std::string_view file) {
    if (file == "index.html") return true;
    const std::size_t eq = file.find('=');
    const bool picture = file.size() >= 4 && file.substr(file.size() - 4) == ".png";
    const bool plot = file.size() >= 9 && file.substr(file.size() - 9) == ".plot.svg";
    if (eq == std::string_view::npos || (!picture && !plot)) return false;
    static ControlPanel names;  // the inventory, for the controls' names
    const std::string_view control = file.substr(0, eq);
    if (control == kRandomiseSweep) return true;
    const Control* c = findSetting(names, control);
    return c && c->name() == control;
}

// Runs in a child started by spawnChild. Each run is N followed by N arguments: {"2", "--set",
// "a=1", "1", "--quiet"} gives the runs {--set a=1} and {--quiet}, and N may be 0. A count that is
// not a whole number, is negative, or reaches past the end returns 2 before anything is drawn.
int runSweepBatch(const std::vector<std::string>& args,
                  const std::function<int(const std::vector<std::string>&)>& runOne, std::ostream& err) {
    std::vector<std::vector<std::string>> runs;
    for (std::size_t i = 0; i < args.size();) {
        int n = -1;
        if (!wholeNumber(args[i], n) || n < 0 || static_cast<std::size_t>(n) > args.size() - i - 1) {
            err << "quillora-render: " << kSweepBatchOption << " takes counted argument lists\n";
            return 2;
        }
        const auto first = args.begin() + static_cast<std::ptrdiff_t>(i) + 1;
        runs.emplace_back(first, first + n);
        i += 1 + static_cast<std::size_t>(n);
    }
    // The store and rows a run frees are kept for the next one instead of being given back
    // and faulted in afresh.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 512 << 20);
    // Each picture's file is synced before its rename; the folder once, after the last.
    FolderSyncBatch syncs;
    // Each run's status is held back until the folder is synced, so no picture is reported
    // finished before then.
    std::vector<int> status;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        // The marker is flushed before the run starts, so the parent reads it before any message
        // the run writes and tags those messages with this variation.
        err << kBatchMark << "variation " << k << "\n" << std::flush;
        status.push_back(runOne(runs[k]));
    }
    // If the folder sync fails, every run that had succeeded is reported with status 1 as well.
    if (const int e = syncs.flush(); e != 0) {
        err << "quillora-render: " << ioErrorText("the sweep's folder", e) << "\n";
        for (int& st : status)
            if (st == 0) st = 1;
    }
    bool all = true;
    for (std::size_t k = 0; k < status.size(); ++k) {
        // All finished markers go out after the sync. The process returns 0 only when every status
        // is 0.
        err << kBatchMark << "finished " << k << " " << status[k] << "\n";
        all = all && status[k] == 0;
    }
    err << std::flush;
    return all ? 0 : 1;
}

// Errors that stop the whole sweep are thrown. A failed picture is only counted, reported at the
// end, and turned into exit code 1.
int runSweep(const SweepRun& run, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // A creation error is ignored here; the is_directory check decides whether the folder can be
    // used.
    fs::create_directories(run.outDir, ec);
    if (!fs::is_directory(run.outDir)) throw OverrideError("cannot use the output folder " + run.outDir);
    // What sweeps killed outright left there: pictures and a contact sheet half written.
    removeStaleTemporariesIn(run.outDir, isSweepFileName);
    std::vector<Variation> vars = variations(run);
    // Every name is checked before the first picture is drawn.
    auto check = [&](const std::string& name) {
        const std::string file = (fs::path(run.outDir) / name).string();
        if (const int e = checkWritable(file, NameOrigin::Program); e != 0)
            throw FileError(ioErrorText(file, e));
    };
    check("index.html");
    // With commandsOnly nothing is drawn, so only index.html must be writable. The commands are
    // printed, and the sheet links to pictures not yet drawn.
    if (!run.commandsOnly)
        for (const Variation& v : vars) check(v.file);
    if (run.commandsOnly) {
        for (const Variation& v : vars) out << commandLine(v.argv) << "\n";
        writeContactSheet(run, vars);
        return 0;
    }

    ProgressLine line(run.progress, err);
    std::vector<Child> running;
    std::size_t next = 0, done = 0, failed = 0;
    // Each pass starts children while jobs are free and variations remain, then waits up to 200 ms
    // for output, so the progress line is redrawn even when no child writes.
    while (next < vars.size() || !running.empty()) {
        while (next < vars.size() && static_cast<int>(running.size()) < run.jobs) {
            Child child;
            const std::size_t size = batchSize(vars.size() - next, run.jobs);
            for (std::size_t i = next; i < next + size; ++i) child.batch.push_back(i);
            next += size;
            if (spawnChild(child, vars, run.progress)) {
                for (std::size_t i : child.batch) vars[i].state = Variation::State::Running;
                running.push_back(child);
                continue;
            }
            // A batch that cannot be started fails at once, picture by picture, and the loop goes
            // on to the next batch.
            for (std::size_t i : child.batch) {
                vars[i].state = Variation::State::Failed;
                ++failed;
                ++done;
                line.clear();
                err << "quillora-render: " << escapeControls(vars[i].file) << ": could not start "
                    << escapeControls(vars[i].argv[0]) << "\n";
            }
        }
        // With no child running there is nothing to poll, so the loop goes straight back to its
        // test.
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        fds.reserve(running.size());
        for (const Child& c : running) fds.push_back({c.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR)
            throw FileError(ioErrorText("poll", errno));
        // Walked from the end, so erasing running[i] does not move the children still to be
        // visited, which keeps fds[i] paired with running[i].
        for (std::size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& c = running[i];
            if (readChild(c, vars, failed, done, line, err)) continue;
            ::close(c.fd);
            waitChild(c.pid);
            // A variation the batch did not report finished (its process died) failed.
            for (std::size_t k : c.batch) {
                if (vars[k].state != Variation::State::Running) continue;
                vars[k].state = Variation::State::Failed;
                ++failed;
                ++done;
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
        line.draw(done, vars.size(), running);
    }
    // A forced last draw shows the final count even within the 100 ms pause. clear then removes
    // the line before the sheet is written and the summary printed.
    line.draw(done, vars.size(), running, true);
    line.clear();
    writeContactSheet(run, vars);
    if (failed) {
        err << "quillora-render: " << failed << " of " << vars.size() << " variations failed\n";
        return 1;
    }
    return 0;
}

}  // namespace quill
