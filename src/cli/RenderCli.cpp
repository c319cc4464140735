#include "cli/RenderCli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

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
#include "output/SaveSet.h"
#include "output/Svg.h"
#include "output/Video.h"
#include "plot/Plot.h"
#include "plot/PlotRecipe.h"
#include "plot/PlotSvg.h"
#include "settings/SettingNames.h"
#include "settings/SettingsFile.h"
#include "settings/Styles.h"
#include "settings/TextFile.h"
#include "studio/Randomise.h"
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

void makeFolder(const fs::path& folder, const std::string& what) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder))
        throw UsageError("cannot use " + what + " " + quotedInput(folder.string()));
}

// The recipe of a PNG or a plot file given as the settings; nullopt for any other file.
std::optional<Recipe> recipeOf(const fs::path& file) {
    // Its start tells a picture from a settings file; only a plot file is read whole here.
    std::string head;
    int err = 0;
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (readRegularFileStart(file.string(), kPngSignatureBytes, head, err) != ReadOutcome::Read)
        return std::nullopt;
    if (!looksLikePng(head) && ext == ".svg") {
        std::string bytes;
        if (readRegularFile(file.string(), bytes, err) != ReadOutcome::Read)
            throw FileError(ioErrorText(file.string(), err));
        const std::optional<std::string> text = readPlotSvgRecipe(bytes);
        if (!text) throw FileError(file.string() + " carries no QuIlLora recipe");
        return parseRecipe(*text);
    }
    if (!looksLikePng(head)) {
        if (ext == ".png") throw FileError(file.string() + " is not a PNG file");
        return std::nullopt;
    }
    const std::optional<std::string> text = readPngRecipe(file.string());
    if (!text) throw FileError(file.string() + " carries no QuIlLora recipe");
    return parseRecipe(*text);
}

// The plot options: those of the recipe's [plot] section, when it has one (a plot file
// reopened gives its own file again), else the defaults; then the command line's, in order.
PlotOptions plotOptionsFor(const Options& o, const std::optional<Recipe>& recipe) {
    PlotOptions options;
    if (recipe) {
        try {
            options = plotOptionsInSettings(recipe->settings).value_or(PlotOptions{});
        } catch (const PlotOptionError& e) {
            throw FileError(std::string("the recipe's plot options cannot be read: ") + e.what());
        }
    }
    for (const auto& [key, value] : o.plotSettings) setPlotOption(options, key, value);
    checkPlotOptions(options);
    return options;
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
    std::string ffmpeg = findOnPath("ffmpeg");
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
    if (!in.recipe && fs::is_regular_file(in.settings)) {
        std::error_code ec;
        if (fs::file_size(in.settings, ec) > kMaxSettingsBytes && !ec)
            throw FileError("The settings file " + quotedInput(in.settings.string()) + " is larger than " +
                            kMaxSettingsText + ", the most a settings file may be");
        work.copyIn(in.settings.string(), "quillora.ini");
    }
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

// --randomise: the style's shape and colours from the seed, before every --set.
void applyRandomise(Run& run, const Options& o) {
    if (!o.randomise) return;
    const RandomiseWhat what =
        o.randomiseColoursOnly ? RandomiseWhat::ColourOnly : RandomiseWhat::ShapeAndColour;
    run.step([&] { randomiseControls(run.studio, *o.randomise, what); });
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
    const auto [w, h] = studio.chosenPictureSize();
    if (studio.canvas().width() != w || studio.canvas().height() != h)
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
    sweep.plots = o.sweepPlot;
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

// The output folder.
fs::path outputFolder(const Options& o, const Inputs& in) {
    return o.out ? fs::path(*o.out) : fs::path(in.files.saveFolder);
}

// The output folders, made when the run writes into them.
void makeOutputFolders(const Options& o, const fs::path& outDir) {
    if (o.save || o.frames) makeFolder(outDir, "the output folder");
    if (o.framesPng) makeFolder(*o.framesPng, "the frame picture folder");
}

// Whether writing at output would write over the input: the same file (device and inode,
// through any link) or, where nothing stands at output yet, the same resolved path.
bool writesOver(const fs::path& output, const fs::path& input) {
    struct stat out {};
    struct stat inp {};
    if (::stat(output.c_str(), &out) == 0)
        return ::stat(input.c_str(), &inp) == 0 && out.st_dev == inp.st_dev && out.st_ino == inp.st_ino;
    std::error_code ec, ec2;
    const fs::path a = fs::weakly_canonical(output, ec), b = fs::weakly_canonical(input, ec2);
    return !ec && !ec2 && a == b;
}

// Whether the input's file lies in folder under a name the run makes up there (a link at such
// a name is replaced, so only the file itself counts).
bool namedInFolder(const fs::path& input, const fs::path& folder,
                   const std::function<bool(std::string_view)>& ours) {
    std::error_code ec, ec2;
    const fs::path real = fs::canonical(input, ec), dir = fs::weakly_canonical(folder, ec2);
    return !ec && !ec2 && real.parent_path() == dir && ours(real.filename().string());
}

// No output of the run may be one of its inputs: the settings file, the picture whose recipe
// it draws, the path file. Refused before anything is drawn.
void refuseOutputsOverInputs(const Options& o, const Inputs& in, const fs::path& outDir) {
    std::vector<std::pair<std::string, fs::path>> inputs;
    std::error_code ec;
    if (fs::is_regular_file(in.settings, ec))
        inputs.emplace_back(in.recipe ? "the picture" : "the settings file", in.settings);
    const fs::path startPath = o.path ? fs::path(*o.path) : fs::path(in.files.pathFile);
    if (fs::is_regular_file(startPath, ec)) inputs.emplace_back("the path file", startPath);
    for (const auto& entry : inputs) {
        const std::string& what = entry.first;
        const fs::path& input = entry.second;
        const auto refuse = [&](const std::string& option) {
            std::string message = option;
            message += " would write over " + what + " " + quotedInput(input.string());
            throw UsageError(message + ", which this run reads");
        };
        if (o.png && writesOver(*o.png, input)) refuse("--png");
        if (o.svg && writesOver(svgBase(*o.svg) + ".svg", input)) refuse("--svg");
        if (o.plotSvg && writesOver(*o.plotSvg, input)) refuse("--plot-svg");
        if (o.video && writesOver(*o.video, input)) refuse("--video");
        if ((o.save || o.frames) &&
            namedInFolder(input, outDir, [](std::string_view f) { return isSaveFileName(f, "quillora"); }))
            refuse(o.save ? "--save" : "--frames");
        if (o.framesPng && namedInFolder(input, *o.framesPng, isFramePngName)) refuse("--frames-png");
        if (!o.sweeps.empty() && namedInFolder(input, outDir, isSweepFileName)) refuse("--sweep");
    }
}

// No two of the run's named outputs may be one file (the same name, or links to one file):
// the later writer would replace the earlier one's file while the run reported success.
void refuseOutputsOverEachOther(const Options& o) {
    std::vector<std::pair<const char*, fs::path>> outputs;
    if (o.png) outputs.emplace_back("--png", *o.png);
    if (o.svg) outputs.emplace_back("--svg", svgBase(*o.svg) + ".svg");
    if (o.plotSvg) outputs.emplace_back("--plot-svg", *o.plotSvg);
    for (std::size_t j = 1; j < outputs.size(); ++j)
        for (std::size_t i = 0; i < j; ++i)
            if (writesOver(outputs[j].second, outputs[i].second))
                throw UsageError(std::string(outputs[i].first) + " and " + outputs[j].first +
                                 " would write one file, " + quotedInput(outputs[j].second.string()));
}

// Every output name and folder is checked before anything is drawn, with the rules the
// writers apply (root too honours write bits), so that a run that cannot write its files
// says so at once.
void checkOutputs(const Options& o, const fs::path& outDir) {
    const auto file = [](const std::string& name, NameOrigin origin) {
        if (const int err = checkWritable(name, origin)) throw FileError(ioErrorText(name, err));
    };
    // A folder not made yet needs a writable folder to be made in.
    const auto folder = [](const fs::path& dir) {
        std::error_code ec;
        fs::path existing = dir;
        while (!fs::exists(existing, ec))
            existing = existing.has_parent_path() && existing.parent_path() != existing
                           ? existing.parent_path()
                           : fs::path(".");
        if (const int err = checkWritableFolder(existing.string()))
            throw FileError(ioErrorText(dir.string(), err));
    };
    const NameOrigin named = o.replaceLinks ? NameOrigin::Program : NameOrigin::User;
    if (o.png) file(*o.png, named);
    if (o.svg) file(svgBase(*o.svg) + ".svg", named);
    if (o.plotSvg) file(*o.plotSvg, named);
    if (o.video) file(*o.video, NameOrigin::User);
    if (o.save || o.frames || !o.sweeps.empty()) folder(outDir);
    if (o.framesPng) folder(*o.framesPng);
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
        // The frames' names are the program's own: a link planted at one is replaced.
        for (int frame = 1; frame <= studio.panel().trackBar(tbFrames).position(); ++frame) {
            const std::string name = framePngName(*o.framesPng, frame);
            if (const int err = checkWritable(name, NameOrigin::Program))
                throw FileError(ioErrorText(name, err));
        }
        removeStaleTemporariesIn(*o.framesPng, isFramePngName);
        studio.setFrameDrawnHook([&](int frame) {
            writePng(studio.canvas().bitmap, framePngName(*o.framesPng, frame), {}, NameOrigin::Program);
        });
    }
    std::optional<FrameFolder> videoFrames;
    if (o.video) {
        videoFrames.emplace(work.file("video-frames"));
        studio.setFrameDrawnHook([&, framesPng = studio.frameDrawnHook()](int frame) {
            if (framesPng) framesPng(frame);
            writePng(studio.canvas().bitmap, videoFrames->nextFrame(), {}, NameOrigin::Program);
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

// The plot of the run: its file and its report.
void writePlotOutputs(Run& run, const Options& o, const std::optional<Recipe>& recipe, std::ostream& out) {
    if (!o.plotSvg && !o.plotStats) return;
    Studio& studio = run.studio;
    const PlotResult plot = studio.makePlot(plotOptionsFor(o, recipe));
    if (o.plotSvg) writePlot(*o.plotSvg, plot, o.replaceLinks ? NameOrigin::Program : NameOrigin::User);
    if (o.plotStats) out << plotReportText(plot.report, plot.options);
}

// One run, and its picture, document, plot and "Save" files.
int drawPicture(Run& run, const Options& o, const Inputs& in, const fs::path& outDir, std::ostream& out,
                std::ostream& err) {
    Studio& studio = run.studio;
    run.step([&] { studio.DrawOrStop(); });
    // What a renderer killed outright while writing these names left behind.
    if (o.png) removeStaleTemporaries(*o.png);
    if (o.svg) removeStaleTemporaries(svgBase(*o.svg) + ".svg");
    const NameOrigin named = o.replaceLinks ? NameOrigin::Program : NameOrigin::User;
    if (o.plotSvg) removeStaleTemporaries(*o.plotSvg);
    if (o.png) writePng(studio.canvas().bitmap, *o.png, recipeText(studio.pictureRecipe()), named);
    if (o.svg) {
        if (studio.svg().polygons.size() < 2) {
            err << "quillora-render: the drawing has a single step, so there is no SVG document to write\n";
            return 1;
        }
        // The writer puts the document under its name only when it is complete.
        studio.svg().WriteToFile(svgBase(*o.svg), studio.svgWriteOptions(), named);
    }
    writePlotOutputs(run, o, in.recipe, out);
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
    const fs::path outDir = outputFolder(o, in);
    refuseOutputsOverInputs(o, in, outDir);
    refuseOutputsOverEachOther(o);
    checkOutputs(o, outDir);
    WorkFolder::removeStale();
    WorkFolder work;
    copyInputs(o, in, work);
    Run run(o, work, err);
    const fs::path startPath = o.path ? fs::path(*o.path) : fs::path(in.files.pathFile);
    run.host.shownAs = {{work.file("quillora.curve"), startPath.string()}};
    if (!in.recipe) run.host.shownAs.emplace_back(work.file("quillora.ini"), in.settings.string());
    startUp(run, o, in.recipe, err);
    switchStyle(run, o);
    if (o.randomise) {
        // Randomise fits its values to the picture's size, scale and path: those of the line
        // first, then every --set again over what it chose.
        applyOverrides(run, o.overrides);
        applyRandomise(run, o);
    }
    applyOverrides(run, o.overrides);
    startFromWhitePicture(run);
    if (!o.sweeps.empty()) return drawSweep(run, o, out, err);
    printSettings(run, o, out);
    makePath(run, o);
    makeOutputFolders(o, outDir);
    if (o.frames) {
        drawFrames(run, o, outDir, work, ffmpeg);
        return 0;
    }
    if (!o.png && !o.svg && !o.save && !o.plotSvg && !o.plotStats) return 0;
    return drawPicture(run, o, in, outDir, out, err);
}

}  // namespace

int runRenderCli(const std::vector<std::string>& args, const std::string& exeDir, std::ostream& out,
                 std::ostream& err) {
    // A sweep's process drawing a batch of its variations, each a whole run of its own.
    if (!args.empty() && args.front() == kSweepBatchOption)
        return runSweepBatch(
            std::vector<std::string>(args.begin() + 1, args.end()),
            [&](const std::vector<std::string>& one) {
                const int status = runRenderCli(one, exeDir, out, err);
                out.flush();
                return status;
            },
            err);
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
    } catch (const fs::filesystem_error& e) {
        // Its own text quotes the whole name, however long.
        err << "quillora-render: " << escapeControls(e.code().message()) << ": "
            << quotedInput(e.path1().string()) << "\n";
        return 1;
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
