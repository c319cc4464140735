#include "cli/RenderCli.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <thread>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "base/Version.h"
#include "cli/BashCompletion.h"
#include "cli/CommandLine.h"
#include "cli/HeadlessHost.h"
#include "cli/MessageText.h"
#include "cli/Overrides.h"
#include "cli/RenderFiles.h"
#include "cli/Sweep.h"
#include "cli/WorkFolder.h"
#include "engine/Canvas.h"
#include "output/PngFile.h"
#include "output/Recipe.h"
#include "output/Svg.h"
#include "output/Video.h"
#include "settings/SettingNames.h"
#include "settings/SettingsFile.h"
#include "settings/Styles.h"
#include "studio/Studio.h"

namespace fs = std::filesystem;

namespace quill {

namespace {

std::string svgBase(const std::string& file) {
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0)
        return file.substr(0, file.size() - 4);
    return file;
}

std::string framePngName(const std::string& dir, int frame) {
    return (fs::path(dir) / framePictureName(frame)).string();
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

// What a run starts from.
struct Inputs {
    FileLocations files;  // the window's own
    fs::path settings;    // the settings file, or a picture with a recipe
    std::optional<Recipe> recipe;
};

// The Studio a run drives, with the renderer's host, and how a handler is run on it.
class Run {
public:
    Run(const Options& o, const WorkFolder& work, std::ostream& err)
        : host(hostFor(o, work)), studio(host), err_(err) {
        host.panel = &studio.panel();
        studio.setRunThreads(o.threads);
    }

    // A handler's failure has been reported (a message box in the window) and ends the run.
    // Points that could not become pixels do not: the window leaves them out of the picture
    // and draws on, so the renderer writes that picture and says once how many there were.
    void step(const std::function<void()>& handler, const char* point = "vertex",
              const char* points = "vertices") {
        const std::size_t before = host.messages.size();
        const bool ok = studio.guarded(handler);
        host.finishProgress();
        if (!host.mappingError.empty()) {
            const long n = studio.mappingFailures();
            err_ << "quillora-render: " << escapeControls(host.mappingError) << " (" << n << " "
                 << (n == 1 ? point : points) << ", left out of the picture)\n";
            host.mappingError.clear();
        }
        if (!ok || host.messages.size() != before) throw std::runtime_error("");  // already reported
    }

    HeadlessHost host;
    Studio studio;

private:
    static HeadlessHost hostFor(const Options& o, const WorkFolder& work) {
        HeadlessHost host;
        host.program = work.file("quillora");
        if (o.mouse) host.pointer = *o.mouse;
        host.showProgress = !o.quiet && ::isatty(2) != 0;
        host.progressLines = o.progressLines;
        return host;
    }

    std::ostream& err_;
};

// Without ffmpeg there is no video: say so before anything is drawn or written. The
// ffmpeg program to use; "" without --video.
std::string findVideoEncoder(const Options& o) {
    if (!o.video) return "";
    const std::string ffmpeg = findOnPath("ffmpeg");
    if (ffmpeg.empty())
        throw std::runtime_error(
            "--video needs the ffmpeg program, which is not on PATH; install it "
            "(Debian: apt install ffmpeg) and try again");
    const fs::path folder = fs::absolute(*o.video).parent_path();
    if (!fs::is_directory(folder)) throw UsageError("no folder " + folder.string() + " for the video");
    return ffmpeg;
}

Inputs findInputs(const Options& o, const std::string& exeDir) {
    Inputs in;
    in.files = renderFiles(exeDir);
    in.settings = o.settings ? fs::path(*o.settings) : fs::path(in.files.settingsFile);
    if (o.settings && !fs::is_regular_file(in.settings))
        throw UsageError("no settings file " + quotedInput(in.settings.string()));
    if (o.path && !fs::is_regular_file(*o.path)) throw UsageError("no path file " + quotedInput(*o.path));
    if (o.settings) in.recipe = recipeOf(in.settings);
    if (in.recipe && o.style) throw UsageError("a picture's recipe names its own style; leave out --style");
    return in;
}

// The run rewrites its settings file (style switches, every draw): it gets a writable copy
// in a private folder, so the user's files are only read.
void copyInputs(const Options& o, const Inputs& in, const WorkFolder& work) {
    if (!in.recipe && fs::is_regular_file(in.settings)) work.copyIn(in.settings.string(), "quillora.ini");
    const fs::path startPath = o.path ? fs::path(*o.path) : fs::path(in.files.pathFile);
    if (fs::is_regular_file(startPath)) work.copyIn(startPath.string(), "quillora.curve");
}

// Starts as the window does, then opens the picture's recipe, if one was given.
void startUp(Run& run, const Options& o, const std::optional<Recipe>& recipe, std::ostream& err) {
    run.step([&] { run.studio.FormCreate(); });
    if (!recipe) return;
    run.step([&] { run.studio.applyRecipe(*recipe); });
    if (o.mouse) run.studio.pinPointer(std::nullopt);
    if (recipe->run != RecipeRun::Complete)
        err << "quillora-render: note: the picture's recipe describes its last run only\n";
}

void switchStyle(Run& run, const Options& o) {
    Studio& studio = run.studio;
    if (o.style && *o.style != studio.currentStyle()) {
        run.step([&] {
            studio.panel().list(comboStyleSelector).choose(styleIndex(*o.style));
            studio.comboStyleSelectorChange();
        });
    }
    // The window keeps going with a style it does not know (and draws nothing); a renderer
    // that did so would report success for a blank picture.
    if (styleIndex(studio.currentStyle()) < 0)
        throw FileError(
            "the settings file names the style " + quotedInput(studio.currentStyle()) +
            ", which is not one of sine, tan, line, circles, ellipses, lissajous, test, vondu1383");
}

// --set and --size, in the order given.
void applyOverrides(Run& run, const std::vector<Override>& overrides) {
    for (const Override& change : overrides) {
        // A value the control refuses is a usage error; a handler's failure is the run's.
        std::optional<OverrideError> refused;
        run.step([&] {
            try {
                applyOverride(run.studio, change);
            } catch (const OverrideError& e) {
                refused = e;
            }
        });
        if (refused) throw *refused;
    }
}

// The window grows its picture with black cells when the size changes after start-up; a
// renderer run starts from a white picture of the size it ends up with, the picture the
// same size given in the settings file makes (--size, --set, a style's stored size).
void startFromWhitePicture(Run& run) {
    Studio& studio = run.studio;
    const ControlPanel& controls = studio.panel();
    if (studio.canvas().width() != Canvas::widthForIndex(controls.list(cbImageWidth).itemIndex()) ||
        studio.canvas().height() != Canvas::heightForIndex(controls.list(cbImageHeight).itemIndex()))
        run.step([&] {
            studio.SetImageDimensions();
            studio.MakePictureBlack();
        });
}

// Every picture of the sweep is drawn by a run of its own; this one only plans them.
int drawSweep(Run& run, const Options& o, std::ostream& out, std::ostream& err) {
    SweepRun sweep;
    sweep.axes = o.sweeps;
    planSweep(run.studio, sweep.axes);
    sweep.baseArgs = sweepBaseArgs(o.args);
    sweep.outDir = *o.out;
    sweep.jobs = o.jobs ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    sweep.progress = !o.quiet && ::isatty(2) != 0;
    sweep.commandsOnly = o.sweepCommands;
    return runSweep(sweep, out, err);
}

void printSettings(Run& run, const Options& o, std::ostream& out) {
    if (o.dump) out << settingsText(run.studio.panel(), run.studio.currentStyle());
    if (o.list) out << settingsListing(run.studio.panel());
}

void makePath(Run& run, const Options& o) {
    if (!o.makePath) return;
    static const std::map<std::string, void (Studio::*)()> kMakers = {
        {"hypotrochoid", &Studio::btnPathMakeHypotrochoidClick},
        {"circle", &Studio::btnPathMakeCircleClick},
        {"lissajous", &Studio::btnPathMakeLissajousClick},
        {"epitrochoid", &Studio::btnMakePathEpitrochoidClick}};
    run.step([&] { (run.studio.*kMakers.at(*o.makePath))(); }, "path point", "path points");
}

// The output folder (made, when the run writes into it) and the frame pictures' folder.
fs::path makeOutputFolders(const Options& o, const Inputs& in) {
    const fs::path outDir = o.out ? fs::path(*o.out) : fs::path(in.files.saveFolder);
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
    return outDir;
}

// The frame batch, each frame's picture into --frames-png and the video.
void drawFrames(Run& run, const Options& o, const fs::path& outDir, const WorkFolder& work,
                const std::string& ffmpeg) {
    Studio& studio = run.studio;
    // Only the frames' own files go to the output folder; the run's settings file stays the
    // private copy.
    run.host.saveTo = (outDir / "quillora").string();
    // The window's batch draws into the document of the last run; here there was none, so
    // give it one of the style's own size, as a run would.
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
    run.step([&] { studio.btnSecretButtonClick(); });
    if (!o.video) return;
    if (videoFrames->frames() == 0)
        throw std::runtime_error(
            "no frame was drawn (is \"Stop\", cbStopMakingFrames, ticked?), so there "
            "is no video to make");
    removeStaleTemporaries(*o.video);
    encodeVideo(ffmpeg, *videoFrames, *videoFormatFor(*o.video), o.fps, *o.video);
}

// One run, and its picture, document and "Save" files.
int drawPicture(Run& run, const Options& o, const fs::path& outDir, std::ostream& err) {
    Studio& studio = run.studio;
    run.step([&] { studio.DrawOrStop(); });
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
        run.host.saveTo = (outDir / "quillora").string();
        run.step([&] { studio.buttonSaveImageClick(); });
        err << escapeControls(studio.panel().label(StatusBar1).caption()) << "\n";
    }
    return 0;
}

int render(const Options& o, const std::string& exeDir, std::ostream& out, std::ostream& err) {
    const std::string ffmpeg = findVideoEncoder(o);
    const Inputs in = findInputs(o, exeDir);
    WorkFolder::removeStale();
    WorkFolder work;
    copyInputs(o, in, work);
    Run run(o, work, err);
    startUp(run, o, in.recipe, err);
    switchStyle(run, o);
    applyOverrides(run, o.overrides);
    startFromWhitePicture(run);
    if (!o.sweeps.empty()) return drawSweep(run, o, out, err);
    printSettings(run, o, out);
    makePath(run, o);
    const fs::path outDir = makeOutputFolders(o, in);
    if (o.frames) {
        drawFrames(run, o, outDir, work, ffmpeg);
        return 0;
    }
    if (!o.png && !o.svg && !o.save) return 0;
    return drawPicture(run, o, outDir, err);
}

}  // namespace

int runRenderCli(const std::vector<std::string>& args, const std::string& exeDir, std::ostream& out,
                 std::ostream& err) {
    Options o;
    try {
        o = parseArgs(args);
        o.args = args;
        if (o.help) {
            out << helpText();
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
        if (o.bashCompletion) {
            out << bashCompletion();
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
