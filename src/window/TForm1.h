#pragma once
// The program's one window: the menu bar, and under it the client area of 790 x 636 (the
// central widget) with the picture, the control column with its tabs and the action panel,
// the progress bar and the status line. It owns the Studio, builds a widget for every
// control of the panel (named after it), binds the two, and owns what helps on top of them:
// tooltips, field marks, swatch dialogs, undo wiring, the overlay and the actions.
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

namespace quill {

struct PlotResult;
class AnimationDialog;
class FieldMarks;
class HistoryDock;
class ImageView;
class LiveDrawing;
class MainActions;
class MultiRowTabs;
class OverlaySwitch;
class PictureDialog;
class PictureOverlays;
class PictureWindow;
class PlotDialog;
class PlotView;
class QtHost;
class Studio;
class SwatchDialogs;
class UndoWiring;
class VectorView;
class WidgetBinding;
class WindowKeys;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 790;
    static constexpr int kClientHeight = 636;

    // The host comes from outside so that tests can script it; it is attached to this
    // window's picture and must outlive the window.
    explicit TForm1(QtHost& host, QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up: FormCreate (a failure is shown and start-up goes on), then every widget
    // from its control.
    void create();
    Studio& studio() { return *studio_; }
    ImageView* image() const { return image_; }
    WidgetBinding& binding() { return *binding_; }
    UndoWiring& undoWiring() { return *undo_; }
    OverlaySwitch& overlaySwitch() { return *overlay_; }
    // View > Live.
    LiveDrawing& liveDrawing() { return *live_; }
    // Every action of the window and the menus made from them.
    const MainActions& mainActions() const { return *actions_; }
    // Places the window at the centre of its screen.
    void centreOnScreen();
    // Everything under the menu bar: always 790 x 636.
    QWidget* clientArea() const { return centralWidget(); }

    // The commands behind the menu (MenuCommands.cpp); each reports through the Studio.
    void openWithDialog();
    // Opens one file as File > Open does (a dropped file too); one undo step. False when it
    // was refused.
    bool openPath(const std::string& path);
    // File > Open example: opens one by name; one undo step. False when it failed.
    bool openExample(const QString& name);
    // File > Open example...: the examples as pictures with their names; the one chosen opens.
    void browseExamples();
    // File > Export animation...
    void exportAnimation();
    AnimationDialog* animationDialog() const { return animationDialog_; }
    // View > History: the kept pictures beside the window.
    HistoryDock* historyDock() const { return history_; }
    // File > Save, Picture > Draw (or Stop) and Clear: what their buttons do, and nothing
    // while the button is disabled.
    void pressSave();
    void pressDraw();
    void pressClear();
    void saveToFolderWithDialog();
    // File > Show last saved in folder: the file manager on the folder of the last file saved
    // or exported, else on the save folder.
    void showLastSavedFolder();
    void exportPngWithDialog();
    void exportSvgWithDialog();
    // File > Export for plotter...: refused with a message without a run; else the dialog.
    void exportPlotWithDialog();
    PlotDialog* plotDialog() const { return plotDialog_; }
    // Edit > Reset style to defaults: asks first; one undo step.
    void resetStyle();
    // Picture > Randomise (colours only, or shape and colours): a fresh seed, one undo step,
    // the seed in the status line, and the picture drawn anew on white.
    void randomise(bool coloursOnly);
    // Picture > Size, scale and limit...
    void showPictureDialog();
    // Picture > Threads: 0 for every core, else that many; remembered in the settings file.
    void setRunThreads(int threads);
    void showShortcuts();
    void showAbout();
    // View > Raster / Vector preview / Plotter preview: what the picture's place shows.
    enum class PictureView { Raster, Vector, Plot };
    void showPictureView(PictureView view);
    void showVectorPreview(bool on) { showPictureView(on ? PictureView::Vector : PictureView::Raster); }
    void showPlotPreview(bool on) { showPictureView(on ? PictureView::Plot : PictureView::Raster); }
    bool vectorPreviewShown() const { return view_ == PictureView::Vector; }
    bool plotPreviewShown() const { return view_ == PictureView::Plot; }
    VectorView* vectorView() const { return vector_; }
    // View > Picture window, and F11 (PictureWindowWiring.cpp): the second, resizable view
    // of the picture, made when first asked for.
    void showPictureWindow();
    void togglePictureFullScreen();
    PictureWindow* pictureWindow() const { return pictureWindow_; }
    // What both views draw over the picture; a later overlay adds its hook here.
    PictureOverlays& pictureOverlays() { return *pictureOverlays_; }
    PlotView* plotView() const { return plot_; }
    // Every command of the menu bar, one line each ("File > Open example > sine-bloom"),
    // with " (disabled)" after one that is greyed out.
    QStringList menuLines() const;

    // Asked before Reset and before a new size wipes a drawn picture (tests answer it); a
    // Yes/No question box by default.
    std::function<bool(const QString& question)> confirm;
    bool askFirst(const QString& title, const QString& question);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Where the open and folder dialogs start: the folder of the last file saved or exported,
    // else the save folder, else the home folder.
    QString dialogFolder() const;
    // Where the export dialogs start: the folder last exported to, else the save folder
    // (made when missing), else the home folder.
    QString exportFolder();
    void buildBlocks(QWidget* client);
    void buildColumn(QWidget* panel3);
    void connectPicture();
    // The thread count of Picture > Threads as the settings file remembers it.
    void restoreRunThreads();
    void refreshVectorPreview();
    void makePictureWindow();
    void refreshPlotPreview();
    // After a run: the previews and the plot dialog follow.
    void runEnded();
    // Asks where to write the plot and writes it; true when written.
    bool writePlotWithDialog(const PlotResult& plot);

    QtHost& host_;
    std::unique_ptr<Studio> studio_;
    PictureView view_ = PictureView::Raster;
    VectorView* vector_ = nullptr;
    PlotView* plot_ = nullptr;
    PlotDialog* plotDialog_ = nullptr;  // made when first asked for
    ImageView* image_ = nullptr;
    MultiRowTabs* tabs_ = nullptr;
    PictureDialog* pictureDialog_ = nullptr;      // made when first asked for
    AnimationDialog* animationDialog_ = nullptr;  // made when first asked for
    HistoryDock* history_ = nullptr;
    std::unique_ptr<WidgetBinding> binding_;
    // After the studio and the binding, so they go before them: no signal reaches them once
    // the studio is gone.
    std::unique_ptr<FieldMarks> fieldMarks_;
    std::unique_ptr<UndoWiring> undo_;
    std::unique_ptr<SwatchDialogs> swatches_;
    std::unique_ptr<OverlaySwitch> overlay_;
    std::unique_ptr<LiveDrawing> live_;
    std::unique_ptr<PictureOverlays> pictureOverlays_;
    PictureWindow* pictureWindow_ = nullptr;  // a window of its own, taken down first
    std::unique_ptr<MainActions> actions_;
    // Last, so it goes first: no key or focus change of a widget being taken down reaches it.
    std::unique_ptr<WindowKeys> keys_;
};

}  // namespace quill
