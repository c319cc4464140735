// The Studio's construction, the guard every handler runs in, and start-up.
#include "studio/Studio.h"

#include <filesystem>
#include <iterator>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "engine/Canvas.h"
#include "geometry/Bezier.h"
#include "geometry/Curve.h"
#include "output/Svg.h"
#include "settings/SettingsFile.h"
#include "settings/Styles.h"

namespace quill {

Studio::Studio(Host& host)
    : host_(host),
      canvas_(std::make_unique<Canvas>()),
      path_(std::make_unique<kCurve>()),
      plain_(std::make_unique<kBezier>()),
      variable_(std::make_unique<kBezier>()),
      svg_(std::make_unique<kSVG>(1, 1)) {
    panel_.setDecimalSeparator(host_.decimalSeparator());
}

Studio::~Studio() = default;

bool Studio::guarded(const std::function<void()>& handler) {
    // Handlers nest: a run or the frame batch lets events through, and their handlers come
    // back here. Only the outermost one owns the run state.
    const bool outermost = guardDepth_ == 0;
    if (outermost) mappingFailures_ = 0;
    ++guardDepth_;
    try {
        handler();
        --guardDepth_;
        return true;
    } catch (const std::exception& e) {
        --guardDepth_;
        // A handler that failed inside a run's or the batch's event pass reports its error
        // and leaves that work in charge, or a second click would start a run inside it.
        if (outermost) returnToIdle();
        host_.showMessage(e.what());
        return false;
    }
}

void Studio::returnToIdle() {
    run_.running = false;
    panel_.button(btnByParameters).setCaption("Draw");
    panel_.progressBar(pbSteps).setPosition(0);
    if (run_.frameBatch) finishFrameBatch();
    panel_.button(btnSecretButton).setEnabled(true);
    panel_.button(btnByParameters).setEnabled(true);
    host_.repaint();
}

void Studio::TabControl1Change() {
    static constexpr PanelName kTabPanels[] = {panelFunction, panelColors, panelStartEnd,
                                               panelPoints,   panelSVG,    panelPaths};
    for (PanelName name : kTabPanels) panel_.label(name).setVisible(false);
    const int tab = panel_.list(TabControl1).itemIndex();
    if (tab >= 0 && tab < static_cast<int>(std::size(kTabPanels)))
        panel_.label(kTabPanels[tab]).setVisible(true);
}

namespace {

// The temporary files of killed writers beside the settings file: of the settings file, the
// start-up path file, and the snapshots that earlier versions kept beside it
// (NAME_before_….ini). The snapshot folder is swept before each snapshot is written.
void removeStaleSettingsTemporaries(const FileLocations& where) {
    const std::filesystem::path settings(where.settingsFile);
    const std::string settingsName = settings.filename().string();
    const std::string pathName = std::filesystem::path(where.pathFile).filename().string();
    const std::string snapshots = settings.stem().string() + "_before_";
    const std::string folder = settings.parent_path().string();
    removeStaleTemporariesIn(folder.empty() ? "." : folder, [&](std::string_view name) {
        return name == settingsName || name == pathName ||
               (name.substr(0, snapshots.size()) == snapshots && name.size() > snapshots.size() + 4 &&
                name.substr(name.size() - 4) == ".ini");
    });
}

}  // namespace

void Studio::FormCreate() {
    host_.lowerPriority();
    TabControl1Change();
    run_ = RunState{};
    frame_ = FrameValues{};
    lastStrokeX_ = -10;
    lastStrokeY_ = -10;
    canvas_->currentScale = 2.0;
    svg_ = std::make_unique<kSVG>(1, 1);
    path_->Empty();
    plain_ = std::make_unique<kBezier>();
    variable_ = std::make_unique<kBezier>();
    strokeMoved_ = false;

    // A path file beside the program is the path to start with. A bad one is reported and
    // start-up goes on, so that the settings still load.
    const FileLocations where = files();
    const std::string curvePath = where.pathFile;
    // A program killed while it rewrote its files left their temporary files behind (a
    // linked settings file's beside the file it links to).
    removeStaleSettingsTemporaries(where);
    removeStaleTemporaries(where.settingsFile);
    std::error_code ec;
    if (std::filesystem::exists(curvePath, ec)) {
        guarded([&] {
            path_->Load(curvePath, host_.decimalSeparator());
            SetUpBezier();
        });
    }
    frame_.phase = 0;
    DoWeDisplayFrames();

    // A hand-edited "style=Sine" means the Sine style; a name of no style selects none.
    currentStyle_ = knownStyleName(ReadIniCurrentStyle(settingsPath()));
    saveFolder_ = ReadIniSaveFolder(settingsPath());
    setupFormStyle(currentStyle_);
    ReadIniFile(panel_, settingsPath(), currentStyle_);
    SetImageDimensions();
    MakeBitmap();
    MakePictureBlack();
    IsRockerVisible(panel_.list(comboStyleSelector).itemIndex());
}

}  // namespace quill
