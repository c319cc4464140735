#include "cli/RenderCli.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "base/Version.h"
#include "cli/HeadlessHost.h"
#include "cli/MessageText.h"
#include "cli/WorkFolder.h"
#include "output/PngFile.h"
#include "engine/Canvas.h"
#include "output/Svg.h"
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
  --settings FILE     settings file to read (default: quillora.ini beside the renderer,
                      which is the window's own settings file)
  --style NAME        style to switch to, as picking it in the window's style list does:
                      sine, tan, line, circles, ellipses, lissajous, test, vondu1383
                      (default: the style the settings file names)
  --dump-settings     print the effective settings, both sections, as the settings file
                      would hold them
Path
  --path FILE         path file (.curve) to start with (default: quillora.curve beside
                      the renderer, when there is one)
  --make-path KIND    generate the path from the style's generator fields:
                      hypotrochoid, circle, lissajous or epitrochoid
  --mouse X,Y         pointer position over the 600 x 600 view, in view pixels, for the
                      "follow mouse pointer" options (default: 300,300, the centre)
Output
  --png FILE          write the picture as a PNG file, byte for byte what the window shows
  --svg FILE          write the run's SVG document (".svg" is added when missing)
  --save              write the three files of the window's "Save" (SVG, path, settings
                      snapshot) into the output folder
  --frames            run the frame batch with the style's animation settings; every
                      frame's three files go into the output folder
  --frames-png DIR    with --frames: also write each frame's picture as DIR/frame_0001.png,
                      DIR/frame_0002.png, ...
  --out DIR           output folder for --save and --frames (default: the renderer's folder)
  -h, --help          show this help
  --version           show the version

Examples
  quillora-render --style lissajous --png lissa.png
  quillora-render --settings my.ini --make-path circle --svg circle.svg --png circle.png
  quillora-render --style sine --save --out ~/art
  quillora-render --frames --frames-png frames --out frames
  quillora-render --settings my.ini --dump-settings

Exit status: 0 done, 1 the drawing or a file failed (the message says why), 2 bad arguments.
)";

struct Options {
    std::optional<std::string> settings, style, path, makePath, png, svg, out, framesPng;
    std::optional<std::pair<int, int>> mouse;
    bool dump = false, save = false, frames = false, help = false, version = false;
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
        if (a == "-h" || a == "--help") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--settings") o.settings = value(i);
        else if (a == "--style") o.style = value(i);
        else if (a == "--dump-settings") o.dump = true;
        else if (a == "--path") o.path = value(i);
        else if (a == "--make-path") o.makePath = value(i);
        else if (a == "--png") o.png = value(i);
        else if (a == "--svg") o.svg = value(i);
        else if (a == "--save") o.save = true;
        else if (a == "--frames") o.frames = true;
        else if (a == "--frames-png") o.framesPng = value(i);
        else if (a == "--out") o.out = value(i);
        else if (a == "--mouse") {
            const std::string v = value(i);
            const auto comma = v.find(',');
            int x = 0, y = 0;
            if (comma == std::string::npos || !parseInt(std::string_view(v).substr(0, comma), x) ||
                !parseInt(std::string_view(v).substr(comma + 1), y))
                throw UsageError("--mouse takes two whole numbers, X,Y (for example 300,300), not " + quotedInput(v));
            o.mouse = std::make_pair(x, y);
        } else
            throw UsageError("unknown option " + quotedInput(a));
    }
    if (o.help || o.version) return o;
    static const char* const kKinds[] = {"hypotrochoid", "circle", "lissajous", "epitrochoid"};
    if (o.makePath && std::find(std::begin(kKinds), std::end(kKinds), *o.makePath) == std::end(kKinds))
        throw UsageError("--make-path takes hypotrochoid, circle, lissajous or epitrochoid, not " +
                         quotedInput(*o.makePath));
    if (o.path && o.makePath) throw UsageError("give either --path or --make-path, not both");
    if (o.framesPng && !o.frames) throw UsageError("--frames-png goes with --frames");
    if (o.frames && (o.png || o.svg || o.save))
        throw UsageError("--frames writes every frame's files itself; it does not go with --png, --svg or --save");
    if (!o.dump && !o.png && !o.svg && !o.save && !o.frames)
        throw UsageError("nothing to do: give --png, --svg, --save, --frames or --dump-settings");
    return o;
}

const std::map<std::string, int> kStyles = {{"sine", 0},     {"tan", 1},       {"line", 2},
                                            {"circles", 3},  {"ellipses", 4},  {"lissajous", 5},
                                            {"test", 6},     {"vondu1383", 7}};

std::string svgBase(const std::string& file) {
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0) return file.substr(0, file.size() - 4);
    return file;
}

std::string framePngName(const std::string& dir, int frame) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", frame);
    return (fs::path(dir) / ("frame_" + std::string(digits) + ".png")).string();
}

int render(const Options& o, const std::string& exeDir, std::ostream& out, std::ostream& err) {
    const fs::path settings = o.settings ? fs::path(*o.settings) : fs::path(exeDir) / "quillora.ini";
    if (o.settings && !fs::is_regular_file(settings)) throw UsageError("no settings file " + quotedInput(settings.string()));
    if (o.path && !fs::is_regular_file(*o.path)) throw UsageError("no path file " + quotedInput(*o.path));
    if (o.style && !kStyles.count(*o.style)) throw UsageError("unknown style " + quotedInput(*o.style));

    // The run rewrites its settings file (style switches, every draw): it gets a writable
    // copy in a private folder, so the user's files are only read.
    WorkFolder::removeStale();
    WorkFolder work;
    if (fs::is_regular_file(settings)) work.copyIn(settings.string(), "quillora.ini");
    const fs::path startPath = o.path ? fs::path(*o.path) : fs::path(exeDir) / "quillora.curve";
    if (fs::is_regular_file(startPath)) work.copyIn(startPath.string(), "quillora.curve");

    HeadlessHost host;
    host.program = work.file("quillora");
    if (o.mouse) host.pointer = *o.mouse;
    host.showProgress = ::isatty(2) != 0;
    Studio studio(host);
    host.panel = &studio.panel();

    auto step = [&](const std::function<void()>& handler) {
        const std::size_t before = host.messages.size();
        const bool ok = studio.guarded(handler);
        host.finishProgress();
        if (!ok || host.messages.size() != before) throw std::runtime_error("");  // already reported
    };

    step([&] { studio.FormCreate(); });
    if (o.style && *o.style != studio.currentStyle()) {
        step([&] {
            studio.panel().list("comboStyleSelector").choose(kStyles.at(*o.style));
            studio.comboStyleSelectorChange();
        });
    }
    // The window keeps going with a style it does not know (and draws nothing); a renderer
    // that did so would report success for a blank picture.
    if (styleIndex(studio.currentStyle()) < 0)
        throw FileError("the settings file names the style " + quotedInput(studio.currentStyle()) +
                        ", which is not one of sine, tan, line, circles, ellipses, lissajous, test, vondu1383");
    if (o.dump) out << settingsText(studio.panel(), studio.currentStyle());

    if (o.makePath) {
        static const std::map<std::string, void (Studio::*)()> kMakers = {
            {"hypotrochoid", &Studio::btnPathMakeHypotrochoidClick},
            {"circle", &Studio::btnPathMakeCircleClick},
            {"lissajous", &Studio::btnPathMakeLissajousClick},
            {"epitrochoid", &Studio::btnMakePathEpitrochoidClick}};
        step([&] { (studio.*kMakers.at(*o.makePath))(); });
    }

    const fs::path outDir = o.out ? fs::path(*o.out) : fs::path(exeDir);
    if (o.save || o.frames) {
        std::error_code ec;
        fs::create_directories(outDir, ec);
        if (!fs::is_directory(outDir)) throw UsageError("cannot use the output folder " + quotedInput(outDir.string()));
    }
    if (o.framesPng) {
        std::error_code ec;
        fs::create_directories(*o.framesPng, ec);
        if (!fs::is_directory(*o.framesPng))
            throw UsageError("cannot use the frame picture folder " + quotedInput(*o.framesPng));
    }

    if (o.frames) {
        // Only the frames' own files go to the output folder; the run's settings file stays
        // the private copy.
        host.saveTo = (outDir / "quillora").string();
        // The window's batch draws into the document of the last run; here there was none,
        // so give it one of the style's own size, as a run would.
        studio.newSvgDocument();
        if (o.framesPng) {
            studio.onFrameDrawn = [&](int frame) { writePng(studio.canvas().bitmap, framePngName(*o.framesPng, frame)); };
        }
        step([&] { studio.btnSecretButtonClick(); });
        return 0;
    }
    if (!o.png && !o.svg && !o.save) return 0;

    step([&] { studio.DrawOrStop(); });
    // What a renderer killed outright while writing these names left behind.
    if (o.png) removeStaleTemporaries(*o.png);
    if (o.svg) removeStaleTemporaries(svgBase(*o.svg) + ".svg");
    if (o.png) writePng(studio.canvas().bitmap, *o.png);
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
        if (o.help) {
            out << kUsage;
            return 0;
        }
        if (o.version) {
            out << "quillora-render " << programVersion() << "\n";
            return 0;
        }
        return render(o, exeDir, out, err);
    } catch (const UsageError& e) {
        err << "quillora-render: " << escapeControls(e.what()) << "\nTry 'quillora-render --help'.\n";
        return 2;
    } catch (const std::exception& e) {
        if (*e.what()) err << "quillora-render: " << escapeControls(e.what()) << "\n";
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
    }
}

}  // namespace quill
