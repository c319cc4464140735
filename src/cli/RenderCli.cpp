#include "cli/RenderCli.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <thread>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "base/Version.h"
#include "cli/HeadlessHost.h"
#include "cli/MessageText.h"
#include "cli/Overrides.h"
#include "cli/RenderFiles.h"
#include "cli/Sweep.h"
#include "cli/Video.h"
#include "cli/WorkFolder.h"
#include "engine/Canvas.h"
#include "output/PngFile.h"
#include "output/Recipe.h"
#include "output/Svg.h"
#include "settings/SettingNames.h"
#include "settings/SettingsFile.h"
#include "settings/Styles.h"
#include "studio/Studio.h"

namespace fs = std::filesystem;

namespace quill {

namespace {

const char* const kUsage =
    R"(Usage: quillora-render [options]

Draws QuIlLora pictures without the window: loads a style from the settings file exactly
as the window does, draws one run (or the frame batch) and writes what you ask for.
The settings file is only read: the renderer works on a private copy of it.

Settings
  --settings FILE     settings file to read (default: the window's own settings file;
                      see --where); its style name is matched in any letter case; or a
                      PNG picture exported by QuIlLora, whose recipe gives the style,
                      every setting and the path
  --style NAME        style to switch to, as picking it in the window's style list does:
                      sine, tan, line, circles, ellipses, lissajous, test, vondu1383, or
                      the list's own names ("Sine Wobble"); any letter case
                      (default: the style the settings file names)
  --set NAME=VALUE    change one control after the style is loaded, exactly as changing it
                      in the window does (lock boxes, grain pairing and labels follow).
                      NAME is the control's name (tbSteps, cb31, eXstart) or its settings
                      key (steps, StartRadius), any letter case. VALUE: a track bar takes a
                      whole number in its range, a box or radio button 0, 1, true or false,
                      a list an entry's text or its index, an edit field any text.
                      Repeatable; applied in the order given. A misspelt NAME gets
                      the three closest names
  --size WxH          picture size in pixels, from the sizes the window offers (widths
                      400..3000 and 1920, heights 400..3000, in steps of 100). However
                      the size is chosen, the run starts from a white picture of it
  --dump-settings     print the effective settings, both sections, as the settings file
                      would hold them
  --list-settings     print every control --set takes, one line each, tab-separated:
                      name, settings key (- when not stored), kind (trackbar, checkbox,
                      radio, list, edit), range or entries (| between them), value.
                      In a value, \ tab, line feed and return read \\ \t \n \r
Path
  --path FILE         path file (.curve) to start with (default: the window's start-up
                      path file, when there is one; see --where)
  --make-path KIND    generate the path from the style's generator fields:
                      hypotrochoid, circle, lissajous or epitrochoid
  --mouse X,Y         pointer position over the 600 x 600 view, in view pixels, for the
                      "follow mouse pointer" options (default: 300,300, the centre)
Output
  --png FILE          write the picture as a PNG file, byte for byte what the window shows,
                      with its recipe inside
  --svg FILE          write the run's SVG document (".svg" is added when missing)
  --save              write the three files of the window's "Save" (SVG, path, settings
                      snapshot) into the output folder
  --frames            run the frame batch with the style's animation settings; every
                      frame's three files go into the output folder
  --frames-png DIR    with --frames: also write each frame's picture as DIR/frame_0001.png,
                      DIR/frame_0002.png, ...
  --video FILE        with --frames: also encode the frames, in order, into one video with
                      the ffmpeg program: FILE.mp4 (H.264, yuv420p), FILE.webm (VP9) or
                      FILE.gif (with a palette made from the frames)
  --fps N             pictures a second of the video (default: 24)
  --out DIR           output folder for --save, --frames and --sweep (default: the
                      folder the window saves into: its "Save to folder..."
                      choice, else its own save folder; see --where)
Sweeps
  --sweep NAME=FROM:TO:COUNT
                      draw COUNT pictures with NAME (as for --set) stepped evenly from FROM
                      to TO, both included; two --sweep options make a grid of every
                      combination. The pictures go into --out DIR, named by their values
                      (tbSteps=20_cb31=1.png), with DIR/index.html, a contact sheet showing
                      them side by side. Every picture is drawn by its own run of the
                      renderer, byte for byte the picture of that run made alone
  -j N, --jobs N      pictures drawn at once (default: one per core); each is drawn on
                      one thread unless --threads says otherwise
  --sweep-commands    print the command of every picture, one a line, and write the
                      contact sheet, without drawing: for GNU parallel or a batch scheduler
  --threads N         threads a run draws with (default: one per core); the picture is
                      the same, byte for byte, on any number
  --quiet             no progress on standard error (progress is shown only on a terminal)
  --where             print the settings file, the path file and the save folder the
                      window and the renderer use, and why: beside the program (portable),
                      in your own folders (installed), or a folder chosen for saves
  -h, --help          show this help
  --version           show the version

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

A vertex so far out that its pixel cannot be represented is left out of the picture, as
in the window; the renderer says so once, with the number of such vertices, and goes on.

Exit status: 0 done, 1 the drawing or a file failed (the message says why), 2 bad arguments.
)";

struct Options {
    std::optional<std::string> settings, style, path, makePath, png, svg, out, framesPng, video;
    int fps = 24;
    std::optional<std::pair<int, int>> mouse;
    std::vector<Override> overrides;  // --set and --size, in the order given
    std::vector<SweepAxis> sweeps;
    int jobs = 0;     // 0: one per core
    int threads = 0;  // 0: one per core
    bool sweepCommands = false, progressLines = false;
    std::vector<std::string> args;  // as given, for the sweep's own runs
    bool dump = false, list = false, quiet = false, save = false, frames = false, help = false,
         version = false, where = false;
};

class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool parseInt(std::string_view s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

Options parseArgs(const std::vector<std::string>& args) {
    Options o;
    auto value = [&](std::size_t& i) -> std::string {
        if (i + 1 >= args.size() || args[i + 1].empty())
            throw UsageError("option " + quotedInput(args[i]) + " needs a value");
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--settings")
            o.settings = value(i);
        else if (a == "--style")
            o.style = value(i);
        else if (a == "--dump-settings")
            o.dump = true;
        else if (a == "--list-settings")
            o.list = true;
        else if (a == "--set")
            o.overrides.push_back(parseSet(value(i)));
        else if (a == "--size") {
            for (Override& half : parseSize(value(i))) o.overrides.push_back(std::move(half));
        } else if (a == "--quiet")
            o.quiet = true;
        else if (a == "--sweep")
            o.sweeps.push_back(parseSweep(value(i)));
        else if (a == "--sweep-commands")
            o.sweepCommands = true;
        else if (a == "--progress-lines")
            o.progressLines = true;
        else if (a == "-j" || a == "--jobs" || (a.rfind("-j", 0) == 0 && a.size() > 2)) {
            const std::string v = a.size() > 2 && a[1] == 'j' ? a.substr(2) : value(i);
            if (!parseInt(v, o.jobs) || o.jobs < 1 || o.jobs > 1024)
                throw UsageError("-j takes the number of pictures drawn at once, 1 to 1024, not " +
                                 quotedInput(v));
        } else if (a == "--threads") {
            const std::string v = value(i);
            if (!parseInt(v, o.threads) || o.threads < 1 || o.threads > 1024)
                throw UsageError("--threads takes the number of threads a run draws with, 1 to 1024, not " +
                                 quotedInput(v));
        } else if (a == "--where")
            o.where = true;
        else if (a == "--path")
            o.path = value(i);
        else if (a == "--make-path")
            o.makePath = value(i);
        else if (a == "--png")
            o.png = value(i);
        else if (a == "--svg")
            o.svg = value(i);
        else if (a == "--save")
            o.save = true;
        else if (a == "--frames")
            o.frames = true;
        else if (a == "--frames-png")
            o.framesPng = value(i);
        else if (a == "--video")
            o.video = value(i);
        else if (a == "--fps") {
            const std::string v = value(i);
            if (!parseInt(v, o.fps) || o.fps < 1 || o.fps > 1000)
                throw UsageError("--fps takes a whole number of pictures a second, 1 to 1000, not " +
                                 quotedInput(v));
        } else if (a == "--out")
            o.out = value(i);
        else if (a == "--mouse") {
            const std::string v = value(i);
            const auto comma = v.find(',');
            int x = 0, y = 0;
            if (comma == std::string::npos || !parseInt(std::string_view(v).substr(0, comma), x) ||
                !parseInt(std::string_view(v).substr(comma + 1), y))
                throw UsageError("--mouse takes two whole numbers, X,Y (for example 300,300), not " +
                                 quotedInput(v));
            o.mouse = std::make_pair(x, y);
        } else
            throw UsageError("unknown option " + quotedInput(a));
    }
    if (o.help || o.version || o.where) return o;
    // A misspelt style is worth knowing even when nothing else was asked for.
    if (o.style) o.style = styleByName(*o.style);
    static const char* const kKinds[] = {"hypotrochoid", "circle", "lissajous", "epitrochoid"};
    if (o.makePath && std::find(std::begin(kKinds), std::end(kKinds), *o.makePath) == std::end(kKinds))
        throw UsageError("--make-path takes hypotrochoid, circle, lissajous or epitrochoid, not " +
                         quotedInput(*o.makePath));
    if (o.path && o.makePath) throw UsageError("give either --path or --make-path, not both");
    if (o.framesPng && !o.frames) throw UsageError("--frames-png goes with --frames");
    if (o.video && !o.frames) throw UsageError("--video goes with --frames");
    if (o.video && !videoFormatFor(*o.video))
        throw UsageError("--video makes .mp4, .webm or .gif files, not " + quotedInput(*o.video));
    if (std::find(args.begin(), args.end(), "--fps") != args.end() && !o.video)
        throw UsageError("--fps goes with --video");
    if (o.frames && (o.png || o.svg || o.save))
        throw UsageError(
            "--frames writes every frame's files itself; it does not go with --png, --svg or --save");
    if (!o.sweeps.empty()) {
        if (o.sweeps.size() > 2)
            throw UsageError("give one or two --sweep options, not " + std::to_string(o.sweeps.size()));
        if (!o.out) throw UsageError("--sweep writes its pictures into a folder: give --out DIR");
        if (o.png || o.svg || o.save || o.frames || o.dump || o.list)
            throw UsageError(
                "--sweep writes its own pictures; it does not go with --png, --svg, --save, --frames, "
                "--dump-settings or --list-settings");
    }
    if (o.jobs && o.sweeps.empty()) throw UsageError("-j goes with --sweep");
    if (o.sweepCommands && o.sweeps.empty()) throw UsageError("--sweep-commands goes with --sweep");
    if (!o.dump && !o.list && !o.png && !o.svg && !o.save && !o.frames && o.sweeps.empty())
        throw UsageError(
            "nothing to do: give --png, --svg, --save, --frames, --sweep, --dump-settings or "
            "--list-settings");
    return o;
}

std::string svgBase(const std::string& file) {
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0)
        return file.substr(0, file.size() - 4);
    return file;
}

std::string framePngName(const std::string& dir, int frame) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", frame);
    return (fs::path(dir) / ("frame_" + std::string(digits) + ".png")).string();
}

// frame_0001.png and on, as framePngName makes them.
bool isFramePngName(std::string_view file) {
    constexpr std::string_view kHead = "frame_", kTail = ".png";
    if (file.size() < kHead.size() + 4 + kTail.size() || file.substr(0, kHead.size()) != kHead ||
        file.substr(file.size() - kTail.size()) != kTail)
        return false;
    const std::string_view digits = file.substr(kHead.size(), file.size() - kHead.size() - kTail.size());
    return std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// The arguments every run of a sweep shares: all but the sweep's own options.
std::vector<std::string> sweepBaseArgs(const std::vector<std::string>& args) {
    std::vector<std::string> base;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--sweep" || a == "--out" || a == "-j" || a == "--jobs") {
            ++i;
            continue;
        }
        // An option's value is passed on as it is, whatever it reads like.
        static const char* const kWithValue[] = {
            "--settings", "--style", "--set",        "--size",  "--path", "--make-path", "--png",
            "--svg",      "--mouse", "--frames-png", "--video", "--fps",  "--threads"};
        if (std::find(std::begin(kWithValue), std::end(kWithValue), a) != std::end(kWithValue) &&
            i + 1 < args.size()) {
            base.insert(base.end(), {a, args[i + 1]});
            ++i;
            continue;
        }
        if (a == "--quiet" || a == "--sweep-commands" || a == "--progress-lines" ||
            (a.rfind("-j", 0) == 0 && a.size() > 2))
            continue;
        base.push_back(a);
    }
    return base;
}

// The recipe of a PNG given as the settings; nullopt for any other file.
std::optional<Recipe> recipeOf(const fs::path& file) {
    std::string head;
    int err = 0;
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (readRegularFile(file.string(), head, err) != ReadOutcome::Read) return std::nullopt;
    if (!looksLikePng(head)) {
        if (ext == ".png") throw FileError(file.string() + " is not a PNG file");
        return std::nullopt;
    }
    const std::optional<std::string> text = readPngRecipe(file.string());
    if (!text) throw FileError(file.string() + " carries no QuIlLora recipe");
    return parseRecipe(*text);
}

int render(const Options& o, const std::string& exeDir, std::ostream& out, std::ostream& err) {
    // Without ffmpeg there is no video: say so before anything is drawn or written.
    std::string ffmpeg;
    if (o.video) {
        ffmpeg = findOnPath("ffmpeg");
        if (ffmpeg.empty())
            throw std::runtime_error(
                "--video needs the ffmpeg program, which is not on PATH; install it "
                "(Debian: apt install ffmpeg) and try again");
        const fs::path folder = fs::absolute(*o.video).parent_path();
        if (!fs::is_directory(folder)) throw UsageError("no folder " + folder.string() + " for the video");
    }
    const FileLocations files = renderFiles(exeDir);
    const fs::path settings = o.settings ? fs::path(*o.settings) : fs::path(files.settingsFile);
    if (o.settings && !fs::is_regular_file(settings))
        throw UsageError("no settings file " + quotedInput(settings.string()));
    if (o.path && !fs::is_regular_file(*o.path)) throw UsageError("no path file " + quotedInput(*o.path));
    const std::optional<Recipe> recipe = o.settings ? recipeOf(settings) : std::nullopt;
    if (recipe && o.style) throw UsageError("a picture's recipe names its own style; leave out --style");

    // The run rewrites its settings file (style switches, every draw): it gets a writable
    // copy in a private folder, so the user's files are only read.
    WorkFolder::removeStale();
    WorkFolder work;
    if (!recipe && fs::is_regular_file(settings)) work.copyIn(settings.string(), "quillora.ini");
    const fs::path startPath = o.path ? fs::path(*o.path) : fs::path(files.pathFile);
    if (fs::is_regular_file(startPath)) work.copyIn(startPath.string(), "quillora.curve");

    HeadlessHost host;
    host.program = work.file("quillora");
    if (o.mouse) host.pointer = *o.mouse;
    host.showProgress = !o.quiet && ::isatty(2) != 0;
    host.progressLines = o.progressLines;
    Studio studio(host);
    host.panel = &studio.panel();
    studio.setRunThreads(o.threads);

    // A handler's failure has been reported (a message box in the window) and ends the run.
    // Points that could not become pixels do not: the window leaves them out of the picture
    // and draws on, so the renderer writes that picture and says once how many there were.
    auto step = [&](const std::function<void()>& handler, const char* point = "vertex",
                    const char* points = "vertices") {
        const std::size_t before = host.messages.size();
        const bool ok = studio.guarded(handler);
        host.finishProgress();
        if (!host.mappingError.empty()) {
            const long n = studio.mappingFailures();
            err << "quillora-render: " << escapeControls(host.mappingError) << " (" << n << " "
                << (n == 1 ? point : points) << ", left out of the picture)\n";
            host.mappingError.clear();
        }
        if (!ok || host.messages.size() != before) throw std::runtime_error("");  // already reported
    };

    step([&] { studio.FormCreate(); });
    if (recipe) {
        step([&] { studio.applyRecipe(*recipe); });
        if (o.mouse) studio.pinPointer(std::nullopt);
        if (recipe->run != RecipeRun::Complete)
            err << "quillora-render: note: the picture's recipe describes its last run only\n";
    }
    if (o.style && *o.style != studio.currentStyle()) {
        step([&] {
            studio.panel().list("comboStyleSelector").choose(styleIndex(*o.style));
            studio.comboStyleSelectorChange();
        });
    }
    // The window keeps going with a style it does not know (and draws nothing); a renderer
    // that did so would report success for a blank picture.
    if (styleIndex(studio.currentStyle()) < 0)
        throw FileError(
            "the settings file names the style " + quotedInput(studio.currentStyle()) +
            ", which is not one of sine, tan, line, circles, ellipses, lissajous, test, vondu1383");
    for (const Override& change : o.overrides) {
        // A value the control refuses is a usage error; a handler's failure is the run's.
        std::optional<OverrideError> refused;
        step([&] {
            try {
                applyOverride(studio, change);
            } catch (const OverrideError& e) {
                refused = e;
            }
        });
        if (refused) throw *refused;
    }
    // The window grows its picture with black cells when the size changes after start-up;
    // a renderer run starts from a white picture of the size it ends up with, the picture
    // the same size given in the settings file makes (--size, --set, a style's stored size).
    const ControlPanel& controls = studio.panel();
    if (studio.canvas().width() != Canvas::widthForIndex(controls.list("cbImageWidth").itemIndex()) ||
        studio.canvas().height() != Canvas::heightForIndex(controls.list("cbImageHeight").itemIndex()))
        step([&] {
            studio.SetImageDimensions();
            studio.MakePictureBlack();
        });
    if (!o.sweeps.empty()) {
        SweepRun run;
        run.axes = o.sweeps;
        planSweep(studio, run.axes);
        run.baseArgs = sweepBaseArgs(o.args);
        run.outDir = *o.out;
        run.jobs = o.jobs ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
        run.progress = !o.quiet && ::isatty(2) != 0;
        run.commandsOnly = o.sweepCommands;
        return runSweep(run, out, err);
    }
    if (o.dump) out << settingsText(studio.panel(), studio.currentStyle());
    if (o.list) out << settingsListing(studio.panel());

    if (o.makePath) {
        static const std::map<std::string, void (Studio::*)()> kMakers = {
            {"hypotrochoid", &Studio::btnPathMakeHypotrochoidClick},
            {"circle", &Studio::btnPathMakeCircleClick},
            {"lissajous", &Studio::btnPathMakeLissajousClick},
            {"epitrochoid", &Studio::btnMakePathEpitrochoidClick}};
        step([&] { (studio.*kMakers.at(*o.makePath))(); }, "path point", "path points");
    }

    const fs::path outDir = o.out ? fs::path(*o.out) : fs::path(files.saveFolder);
    if (o.save || o.frames) {
        std::error_code ec;
        fs::create_directories(outDir, ec);
        if (!fs::is_directory(outDir))
            throw UsageError("cannot use the output folder " + quotedInput(outDir.string()));
    }
    if (o.framesPng) {
        std::error_code ec;
        fs::create_directories(*o.framesPng, ec);
        if (!fs::is_directory(*o.framesPng))
            throw UsageError("cannot use the frame picture folder " + quotedInput(*o.framesPng));
        removeStaleTemporariesIn(*o.framesPng, isFramePngName);
    }

    if (o.frames) {
        // Only the frames' own files go to the output folder; the run's settings file stays
        // the private copy.
        host.saveTo = (outDir / "quillora").string();
        // The window's batch draws into the document of the last run; here there was none,
        // so give it one of the style's own size, as a run would.
        studio.newSvgDocument();
        if (o.framesPng) {
            studio.setFrameDrawnHook(
                [&](int frame) { writePng(studio.canvas().bitmap, framePngName(*o.framesPng, frame)); });
        }
        std::optional<FrameFolder> videoFrames;
        if (o.video) {
            videoFrames.emplace(work.file("video-frames"));
            studio.setFrameDrawnHook([&, framesPng = studio.frameDrawnHook()](int frame) {
                if (framesPng) framesPng(frame);
                writePng(studio.canvas().bitmap, videoFrames->nextFrame());
            });
        }
        step([&] { studio.btnSecretButtonClick(); });
        if (o.video) {
            if (videoFrames->frames() == 0)
                throw std::runtime_error(
                    "no frame was drawn (is \"Stop\", cbStopMakingFrames, ticked?), so there "
                    "is no video to make");
            removeStaleTemporaries(*o.video);
            encodeVideo(ffmpeg, *videoFrames, *videoFormatFor(*o.video), o.fps, *o.video);
        }
        return 0;
    }
    if (!o.png && !o.svg && !o.save) return 0;

    step([&] { studio.DrawOrStop(); });
    // What a renderer killed outright while writing these names left behind.
    if (o.png) removeStaleTemporaries(*o.png);
    if (o.svg) removeStaleTemporaries(svgBase(*o.svg) + ".svg");
    if (o.png) writePng(studio.canvas().bitmap, *o.png, recipeText(studio.pictureRecipe()));
    if (o.svg) {
        if (studio.svg().polygons.size() < 2) {
            err << "quillora-render: the drawing has a single step, so there is no SVG document to write\n";
            return 1;
        }
        // The writer puts the document under its name only when it is complete.
        studio.svg().WriteToFile(svgBase(*o.svg), studio.svgWriteOptions());
    }
    if (o.save) {
        host.saveTo = (outDir / "quillora").string();
        step([&] { studio.buttonSaveImageClick(); });
        err << escapeControls(studio.panel().label("StatusBar1").caption()) << "\n";
    }
    return 0;
}

}  // namespace

int runRenderCli(const std::vector<std::string>& args, const std::string& exeDir, std::ostream& out,
                 std::ostream& err) {
    Options o;
    try {
        o = parseArgs(args);
        o.args = args;
        if (o.help) {
            out << kUsage;
            return 0;
        }
        if (o.version) {
            out << "quillora-render " << programVersion() << "\n";
            return 0;
        }
        if (o.where) {
            out << renderFiles(exeDir).describe();
            return 0;
        }
        return render(o, exeDir, out, err);
    } catch (const OverrideError& e) {
        err << "quillora-render: " << escapeControls(e.what()) << "\n";
        return 2;
    } catch (const UsageError& e) {
        err << "quillora-render: " << escapeControls(e.what()) << "\nTry 'quillora-render --help'.\n";
        return 2;
    } catch (const std::exception& e) {
        if (*e.what()) err << "quillora-render: " << escapeMessage(e.what()) << "\n";
        return 1;
    }
}

int checkRenderArgs(const std::vector<std::string>& args, std::ostream& err) {
    try {
        parseArgs(args);
        return 0;
    } catch (const UsageError& e) {
        err << "quillora-render: " << escapeControls(e.what()) << "\n";
        return 2;
    } catch (const OverrideError& e) {
        err << "quillora-render: " << escapeControls(e.what()) << "\n";
        return 2;
    }
}

}  // namespace quill
