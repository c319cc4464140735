#pragma once
// The window's brain without the window: everything the window owns and every handler.
// The Qt window and the command-line renderer forward to it; tests drive it directly.
//
// Its members are grouped by concern below, each group in the file named in its heading.
// Beside it, working on a Studio from outside: undo and redo (UndoStack.h), the example
// recipes (Examples.h), "Reset style to defaults" (StyleReset.h), the number fields' rules
// (NumberFields.h) and the snapshots kept before an opening (BeforeSnapshots.h).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/FileLocations.h"
#include "engine/RunState.h"
#include "output/Recipe.h"
#include "panel/ControlPanel.h"
#include "studio/Host.h"

namespace quill {

class Canvas;
class kCurve;
class kBezier;
class kSVG;
class PlotRunRecorder;
class WriteError;
struct PlotOptions;
struct PlotResult;
struct PlotSource;
struct SvgWriteOptions;

struct MouseButtons {
    bool left = false;
    bool right = false;
};

class Studio {
public:
    // ---- construction, the handler guard and start-up (Studio.cpp) ----
    explicit Studio(Host& host);
    ~Studio();
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;

    Host& host() { return host_; }
    ControlPanel& panel() { return panel_; }
    const ControlPanel& panel() const { return panel_; }
    // Runs a handler; a reported failure is shown as a message box and the window is put
    // back to Idle. Returns false when the handler failed.
    bool guarded(const std::function<void()>& handler);
    // Caption "Draw", "Make Frames" enabled, running flag and frame batch clear. Does
    // nothing while a run is still going (a handler failed inside its event pass).
    void returnToIdle();
    // Start-up: the shared objects, the start-up path file, the stored style and its
    // settings, and a white picture of their size. Runs once.
    void FormCreate();
    // Shows the page of the chosen tab and hides the others.
    void TabControl1Change();

    // ---- controls changed by name (StudioControls.cpp) ----
    // The window's own handler for a user's change of this control, if it has one (the
    // tabs, the style list, the path generator list, the transparency and white boxes).
    void afterUserChange(const Control& c);
    // Sets the setting named by its inventory name or settings key (any letter case) from
    // text, as the user's change in the window: the control's rules and handlers run, then
    // afterUserChange. Throws SettingError naming the control and what it takes, or for an
    // unknown name, the closest names. Returns the control set.
    Control& setControlFromText(std::string_view name, std::string_view value);

    // ---- styles (StudioStyles.cpp) ----
    const std::string& currentStyle() const { return currentStyle_; }
    // Undo puts a style name back with it.
    void setCurrentStyle(std::string name) { currentStyle_ = std::move(name); }
    // The style list's handler: saves the style left and loads the one chosen.
    void comboStyleSelectorChange();

    // ---- where the files live and the settings file (StudioFiles.cpp) ----
    // Where the settings file, the start-up path file and the saves live. Beside the
    // program, as the tests and the renderer's workspace want, until the front end asks to
    // look for an installation with the process's environment.
    void lookForInstallation(const Environment& env) { environment_ = env; }
    FileLocations files() const;
    // The main settings file; with a suffix, the name of a save's settings snapshot.
    std::string settingsPath(const std::string& suffix = "") const;
    // The settings file, its folder created when missing (an installed program's first run):
    // for whatever writes into it.
    std::string settingsFileForWriting();
    // WriteIniFile of the current style into the main settings file. A file that cannot be
    // written does not stop the handler: the status line says so, once, and the file stays.
    void saveCurrentSettings();
    // The folder chosen with "Save to folder..." ("" for the program's folder). remember
    // writes it to the settings file ("saveFolder" of "start") for the next start.
    const std::string& saveFolder() const { return saveFolder_; }
    void setSaveFolder(const std::string& folder, bool remember);
    // The last file a Save or an export wrote in this session ("" before the first).
    const std::string& lastSavedFile() const { return lastSaved_; }
    // The folder File > Show last saved in folder opens: that file's folder, else the folder
    // "Save" writes into; "" when neither exists.
    std::string lastSavedFolder() const;
    // Where an export dialog starts: the folder last exported to while it exists, else the
    // folder "Save" writes into (made when missing, as the first save would), else "" for
    // the user's home folder.
    std::string exportFolder();

    // ---- runs and the picture (StudioRun.cpp) ----
    RunState& runState() { return run_; }
    FrameValues& frameValues() { return frame_; }
    Canvas& canvas() { return *canvas_; }
    // "Draw" and "Stop": starts a run, or asks the running one to stop after its step.
    void DrawOrStop();
    // One run with the controls of the moment, into the current document and picture.
    void btnByParametersClick();
    // Told when a run has ended, however it ended (the window's vector preview follows).
    void setRunEndedHook(std::function<void()> hook) { runEnded_ = std::move(hook); }
    // Threads a run may use: 0 (the default) for every core the machine has. The bytes of
    // a run do not depend on it.
    void setRunThreads(int threads) { runThreads_ = threads < 0 ? 0 : threads > 1024 ? 1024 : threads; }
    int runThreadsSetting() const { return runThreads_; }
    int runThreads() const;
    // "Clear": a white picture of the size the lists give, and the settings saved.
    void btnClearClick();
    void cbWhiteClick();
    // The picture's size from the size lists; the store keeps what overlaps.
    void SetImageDimensions();
    // The picture's size as the size lists choose it (what the next run draws at).
    std::pair<int, int> chosenPictureSize() const;
    // The whole store white, and shown.
    void MakePictureBlack();
    // Points that could not become pixels (left out of the picture) since the outermost
    // handler began; the first is shown through Host::showMappingError.
    long mappingFailures() const { return mappingFailures_; }

    // ---- live drawing, View > Live (StudioLive.cpp; the rules in LiveDrawing.h) ----
    // While Live is on, Draw (and a click on the picture) starts on a white picture, as a
    // live run does, and every run shows every step.
    void setLive(bool on) { live_ = on; }
    bool live() const { return live_; }
    // A live run: the picture made white in the controls' size and drawn with the values of
    // the moment. Neither its whitening nor its run saves the settings or empties the status
    // line, as Clear and Draw do. Does nothing (false) while a run or the frame batch goes on.
    bool liveRun();
    // The share of the vertices that a run with the values of the moment would put outside the
    // picture, from a run of grain / grainDivisor on a small picture of the same shape that
    // shows, records and saves nothing. Throws as Draw would for a field that is not a number.
    double trialOutsideShare(int grainDivisor);

    // ---- the path and the mouse (StudioPaths.cpp) ----
    kCurve& CurrentPath() { return *path_; }
    const kCurve& CurrentPath() const { return *path_; }
    const kBezier& PlainSmoother() const { return *plain_; }
    const kBezier& VariableSpeedSmoother() const { return *variable_; }
    // Both smoothers prepared anew from the path.
    void SetUpBezier();
    void comboPathSelecterChange();
    void btnPathMakeHypotrochoidClick();
    void btnPathMakeCircleClick();
    void btnPathMakeLissajousClick();
    void btnMakePathEpitrochoidClick();
    // A path dot at a plane point, when "Show path dots?" is ticked.
    void displayPathCreation(double x, double y);
    void btnLoadPathFromFileClick();
    // Loads a path file as "Load path from file" does with the file chosen.
    void loadPathFile(const std::string& file);
    void Image1MouseDown(MouseButtons held);
    void Image1MouseMove(MouseButtons held);
    void Image1MouseUp();
    void Image1ContextPopup();
    void btnResetPathClick();
    void btnResetRotateClick();
    // The pointer over the view; a recipe's pointer while one is pinned (see applyRecipe).
    int getXMouse();
    int getYMouse();
    // Pins the pointer the runs read (nullopt: the real one again).
    void pinPointer(std::optional<std::pair<int, int>> at) { pinnedPointer_ = at; }
    // The freehand stroke: its last recorded point (-10, -10 before one) and whether the
    // pointer moved since the path was last smoothed.
    int LastStrokeX() const { return lastStrokeX_; }
    int LastStrokeY() const { return lastStrokeY_; }
    bool StrokeMoved() const { return strokeMoved_; }
    // How often the path was smoothed anew (a new path, loaded, made, drawn or undone).
    long pathSetups() const { return pathSetups_; }

    // ---- "Save", the vector document and the transparency box (StudioSave.cpp) ----
    // "Save": the document, the path file and the settings snapshot under one stamp in the
    // save folder, all of them or none; the status line names the files.
    void buttonSaveImageClick();
    kSVG& svg() { return *svg_; }
    // Replaces the document by a new one of 3 x tbSteps - 2 polygons of 3 x tbGrainStart
    // vertices, as a run started from the window does.
    void newSvgDocument();
    // What the writer reads from the SVG tab.
    SvgWriteOptions svgWriteOptions() const;
    void cbTransparentClick();

    // ---- the frame batch, "Make Frames" (StudioFrames.cpp) ----
    void btnSecretButtonClick();
    void DisableThings();
    void EnableThings();
    // Whether the batch's panel shows: it stays hidden, nothing in the window offers it.
    void DoWeDisplayFrames();
    // Told after each frame of the batch is drawn, before it is saved and cleared (the
    // renderer writes the frame's picture there). Frames count from 1.
    using FrameDrawnHook = std::function<void(int frame)>;
    void setFrameDrawnHook(FrameDrawnHook hook) { frameDrawn_ = std::move(hook); }
    const FrameDrawnHook& frameDrawnHook() const { return frameDrawn_; }

    // ---- recipes: taking, opening and exporting them (StudioRecipe.cpp) ----
    // The recipe the controls and path give now, as a run started now would take them.
    Recipe currentRecipe();
    // The recipe of the picture as it stands: the last run's, "complete" only while the
    // picture is that one run, drawn from white to its end with nothing changed during it
    // or since; with no run since the picture was last whitened, the settings of the moment.
    Recipe pictureRecipe();
    // Switches to the recipe's style, restores every control (the end grain after the
    // start), the path and the pointer, and gives a fresh white picture; the recipe's
    // settings replace the stored ones of its style, whose previous section is first kept
    // in a snapshot file beside the settings file. Returns that file's name ("" when the
    // style had no stored section). A recipe naming no known style is refused unchanged.
    std::string applyRecipe(const Recipe& recipe);
    // File > Open: a PNG that carries a recipe, a path file (.curve) or a settings file
    // (.ini, its current style). Anything else, or a PNG without a recipe, is refused with
    // a message and changes nothing. Sets the status line.
    void openFile(const std::string& path);
    // The canvas bitmap at full size with the picture's recipe; the status line names the
    // file and says when the recipe describes the last run only.
    void exportPng(const std::string& path);
    // The last run's document as "Save" writes it (".svg" added when missing).
    void exportSvg(const std::string& path);
    // A fresh white picture of the size the controls give, with no run on it yet: what
    // opening a recipe or an example leaves.
    void freshPicture();
    // The save stamp of this moment, which names the snapshots kept before an opening.
    std::string snapshotStamp();
    // The picture changed outside a run (whitened, a path dot, a stroke marker).
    void notePictureEdited() { ++pictureEdits_; }

    // ---- the plotter export (StudioPlot.cpp) ----
    // What a run records for the plotter beside the document: per step whether it was drawn,
    // its scale and the slots it filled.
    PlotRunRecorder& plotRecorder() { return *plotRecorder_; }
    // The last run's drawn steps with their vertices and scales, and the picture's size at
    // that run. Throws QuillError (kNoRunToPlot) when no step was drawn since the document
    // was made.
    PlotSource plotSource() const;
    // The recipe of the run whose lines the plot holds, as that run left it (a later Clear,
    // mark or opened recipe changes the picture, not these lines); the picture's recipe
    // before any run.
    Recipe plotRecipe();
    // The last run as a plot with these options; its file carries the picture's recipe with
    // the options. Throws QuillError without a run, PlotOptionError for options that cannot
    // make a plot.
    PlotResult makePlot(const PlotOptions& options);
    // Writes a plot made by makePlot (".svg" added when missing); the status line names the
    // file and how many lines were kept.
    void exportPlot(const std::string& path, const PlotResult& result);
    // The plot options the settings file keeps in its [plot] section (the defaults where it
    // has none). A section that cannot be read gives the defaults, and the status line
    // says which value was refused.
    PlotOptions storedPlotOptions();
    // Keeps the options in the settings file's [plot] section. Throws WriteError.
    void storePlotOptions(const PlotOptions& options);

private:
    Host& host_;
    ControlPanel panel_;
    std::string currentStyle_ = "sine";
    RunState run_;
    FrameValues frame_;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<kCurve> path_;
    std::unique_ptr<kBezier> plain_;
    std::unique_ptr<kBezier> variable_;
    std::unique_ptr<kSVG> svg_;
    std::unique_ptr<PlotRunRecorder> plotRecorder_;  // in front of svg_ during a run

    // ---- StudioStyles.cpp ----
    // Start-up's part of the style: its entry and the controls that depend on it.
    void setupFormStyle(const std::string& name);
    void IsRockerVisible(int position);

    // ---- StudioFiles.cpp ----
    std::optional<Environment> environment_;
    std::string settingsFailureShown_;  // the status text of the last failure, until a write works
    std::string saveFolder_;
    std::string lastSaved_;
    std::string lastExportFolder_;
    void settingsNotSaved(const WriteError& error, const std::string& style);
    void settingsSaved() { settingsFailureShown_.clear(); }
    void noteFileWritten(const std::string& file, bool exported);

    // ---- StudioRun.cpp ----
    std::function<void()> runEnded_;
    int runThreads_ = 0;
    long mappingFailures_ = 0;  // reset by the outermost guarded(): shown once per click
    int guardDepth_ = 0;        // handlers running inside guarded(), nested by event passes
    void ClearLabelSaveImage();
    void MakeBitmap();
    void SetupProgressBar(int maximum);

    // ---- StudioLive.cpp ----
    bool live_ = false;
    bool quietRun_ = false;  // the run neither saves the settings nor empties the status line
    void whitenForLive();

    // ---- StudioPaths.cpp ----
    int lastStrokeX_ = -10;
    int lastStrokeY_ = -10;
    bool strokeMoved_ = false;
    std::optional<std::pair<int, int>> pinnedPointer_;

    // ---- StudioSave.cpp ----
    // A new document of that shape, and a new record of what the runs draw into it.
    void replaceDocument(int polygons, int room);
    std::string lastSaveStamp_;
    bool batchFolderSwept_ = false;  // the frame batch has swept its save folder
    // The stamp of a save; a frame of the batch never repeats the stamp of the save before it.
    std::string stampForSave();

    // ---- StudioFrames.cpp ----
    FrameDrawnHook frameDrawn_;
    // One frame of the batch: its values, then run, save and clear unless "Stop" is ticked.
    void makeFrame(int frame, int frames);
    void finishFrameBatch();

    // ---- StudioRecipe.cpp ----
    friend class RunWatch;
    std::optional<Recipe> lastRun_;  // the recipe of the last run, as its run state left it
    long pictureEdits_ = 0;          // changes to the picture outside runs
    long lastRunEdits_ = 0;          // pictureEdits_ when the last run ended
    long pathSetups_ = 0;            // SetUpBezier calls, to see a path changed during a run
    void applySettingsText(const std::string& settings, const std::string& style,
                           const std::vector<RecipeRange>& ranges = {});
    std::string keepStoredSection(const std::string& style, const std::string& why);

    // ---- StudioPlot.cpp ----
    int plotWidth_ = 0, plotHeight_ = 0;  // the picture's size at the last run
    std::optional<Recipe> plotRecipe_;    // the last run's recipe as it ended
    // A run starts: the record of the document forgets earlier runs, and the size is kept.
    void beginPlotRecord();
    // A run has ended, however: its recipe is the plot's.
    void endPlotRecord() { plotRecipe_ = lastRun_; }
};

}  // namespace quill
