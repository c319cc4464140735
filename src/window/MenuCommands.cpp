// The commands behind the menu (the actions are made in MainActions.cpp): open, examples,
// save, export (the plotter's too), reset, the picture's size and threads, the view, help;
// and files dropped on the window, which open as File > Open does.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include "base/Errors.h"
#include "base/Version.h"
#include "output/SaveSet.h"
#include "settings/WindowOptions.h"
#include "studio/Examples.h"
#include "studio/Randomise.h"
#include "studio/Studio.h"
#include "studio/StyleReset.h"
#include "window/AnimationDialog.h"
#include "window/ExampleBrowser.h"
#include "window/HistoryDock.h"
#include "window/ImageView.h"
#include "window/LiveDrawing.h"
#include "window/MainActions.h"
#include "window/MessageBoxes.h"
#include "window/PictureDialog.h"
#include "window/PictureWindow.h"
#include "window/PlotDialog.h"
#include "window/PlotPreview.h"
#include "window/QtHost.h"
#include "window/TForm1.h"
#include "window/UndoWiring.h"
#include "window/VectorPreview.h"
#include "window/WidgetBinding.h"

namespace quill {
namespace {

// The window-option key under which the thread count is kept in the settings file. When the key is
// missing, the read below gives 0, which means every core.
constexpr const char* kThreadsKey = "threads";

QString fromNative(const std::string& s) {
    // QFile::decodeName turns file-name bytes into text using the system's local file-name
    // encoding, the reverse of the encodeName calls below.
    return QFile::decodeName(QByteArray::fromStdString(s));
}

// The text with the file or folder name, byte for byte as the system gave it, in place of %1.
std::string withName(const QString& text, const std::string& name) {
    std::string s = text.toStdString();
    // Only the first %1 is replaced, and it is replaced in bytes rather than with QString::arg, so
    // the name is never re-encoded. Text with no %1 gets the name appended after a space: "No file
    // manager could open %1" with /data becomes "No file manager could open /data".
    const std::size_t at = s.find("%1");
    return at == std::string::npos ? s + " " + name : s.replace(at, 2, name);
}

QString stampNow(QtHost& host) {
    // The host's local time, down to the millisecond, becomes the stamp in the default export
    // names, such as quillora<stamp>.png.
    const LocalTime t = host.localTime();
    return QString::fromStdString(
        saveStamp({t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}));
}

}  // namespace

void TForm1::pressSave() {
    // These three press the panel's buttons through the binding, so a menu command follows the
    // same path as a click on the button.
    binding_->press(studio_->panel().button(buttonSaveImage));
}

void TForm1::pressDraw() {
    binding_->press(studio_->panel().button(btnByParameters));
}

void TForm1::pressClear() {
    binding_->press(studio_->panel().button(btnClear));
}

bool TForm1::askFirst(const QString& title, const QString& question) {
    // When the confirm callback is set, it answers in place of the question box, and the title
    // goes unused.
    return confirm ? confirm(question) : askPlainQuestion(this, title, question);
}

void TForm1::resetStyle() {
    const QString question = tr("Put every setting of the style \"%1\" back to its first-start value? The "
                                "other styles stay as they are, and Undo brings these settings back.")
                                 .arg(QString::fromStdString(studio_->currentStyle()));
    if (!askFirst(tr("Reset style to defaults"), question)) return;
    // The whole reset is recorded as one undo step, so a single Undo brings back every setting of
    // the style.
    undo_->recordStep(tr("Reset style"), [this] { resetStyleToDefaults(*studio_); });
}

void TForm1::randomise(bool coloursOnly) {
    const RandomiseWhat what = coloursOnly ? RandomiseWhat::ColourOnly : RandomiseWhat::ShapeAndColour;
    const std::uint64_t seed = freshSeed();
    // When recordStep returns false, the function returns before it sets the status line or starts
    // a drawing.
    if (!undo_->recordStep(coloursOnly ? tr("Randomise colours") : tr("Randomise"),
                           [&] { randomiseControls(*studio_, seed, what); }))
        return;
    // The live run leaves the status line as it is, so the seed stays readable.
    studio_->panel().label(StatusBar1).setCaption(randomisedText(seed, what));
    // drawNow draws once even when Live is off, so Randomise always shows its result.
    live_->drawNow();
}

void TForm1::showPictureDialog() {
    // The dialog is made on first use and kept. Every call syncs it from the panel, then shows it,
    // raises it and activates it, so a dialog that is already open comes to the front with current
    // values.
    if (!pictureDialog_)
        pictureDialog_ = new PictureDialog(
            *studio_, *binding_, *undo_,
            [this](const QString& title, const QString& question) { return askFirst(title, question); },
            this);
    pictureDialog_->syncFromPanel();
    pictureDialog_->show();
    pictureDialog_->raise();
    pictureDialog_->activateWindow();
}

void TForm1::restoreRunThreads() {
    // The studio holds the count within what a run takes.
    studio_->setRunThreads(ReadIniWindowNumber(studio_->settingsPath(), kThreadsKey, 0));
}

void TForm1::setRunThreads(int threads) {
    studio_->setRunThreads(threads);
    threads = studio_->runThreadsSetting();
    // The value written is the one the studio kept after setRunThreads, not the argument as it was
    // passed.
    studio_->guarded([&] { WriteIniWindowNumber(studio_->settingsFileForWriting(), kThreadsKey, threads); });
}

bool TForm1::openExample(const QString& name) {
    const std::string folder = exampleFolder(*studio_);
    // With no folder, the loop runs over an empty list and the function returns false. The first
    // recipe whose name matches is the one opened.
    for (const ExampleRecipe& e : folder.empty() ? std::vector<ExampleRecipe>{} : listExamples(folder)) {
        if (QString::fromStdString(e.name) != name) continue;
        bool opened = false;
        undo_->recordStep(tr("Open example %1").arg(name), [&] {
            // The quill:: qualifier is needed because the member TForm1::openExample hides the
            // free function of the same name. opened is set only after that call returns, so a
            // step that stops inside it reports false.
            quill::openExample(*studio_, e);
            opened = true;
        });
        return opened;
    }
    return false;
}

void TForm1::browseExamples() {
    ExampleBrowser browser(fromNative(exampleFolder(*studio_)), this);
    // A cancelled browser, or one accepted with nothing chosen, opens nothing.
    if (browser.exec() == QDialog::Accepted && !browser.chosen().isEmpty()) openExample(browser.chosen());
}

void TForm1::exportAnimation() {
    if (!animationDialog_)
        animationDialog_ = new AnimationDialog(*studio_, host_, image_->parentWidget(), this);
    animationDialog_->syncFromPanel();
    animationDialog_->show();
    animationDialog_->raise();
    animationDialog_->activateWindow();
}

QString TForm1::dialogFolder() const {
    const std::string folder = studio_->lastSavedFolder();
    // The home folder is offered until something has been saved.
    return folder.empty() ? QDir::homePath() : fromNative(folder);
}

QString TForm1::exportFolder() {
    const std::string folder = studio_->exportFolder();
    return folder.empty() ? QDir::homePath() : fromNative(folder);
}

void TForm1::showLastSavedFolder() {
    const std::string folder = studio_->lastSavedFolder();
    Label& status = studio_->panel().label(StatusBar1);
    // An empty folder name means nothing has been saved yet, so the status line says so instead of
    // asking the host to open a folder.
    if (folder.empty())
        status.setCaption(tr("Nothing saved yet, and the save folder does not exist yet").toStdString());
    else if (!host_.showFolder(fromNative(folder)))
        status.setCaption(withName(tr("No file manager could open %1"), folder));
}

void TForm1::openWithDialog() {
    // The start folder is handed over as file-name bytes, and the filter lists every kind of file
    // that Open accepts.
    const FileDialogRequest request{tr("Open").toStdString(), QFile::encodeName(dialogFolder()).toStdString(),
                                    tr("QuIlLora files").toStdString(), "*.png *.svg *.curve *.ini"};
    const std::optional<std::string> chosen = host_.openFile(request);
    if (chosen) openPath(*chosen);
}

bool TForm1::openPath(const std::string& path) {
    // One undo step: Undo takes the opened recipe back whole.
    return undo_->recordStep(tr("Open"), [&] { studio_->openFile(path); });
}

void TForm1::saveToFolderWithDialog() {
    const std::optional<std::string> chosen = host_.chooseFolder(tr("Save to folder"), dialogFolder());
    if (!chosen) return;
    // The Studio says where Save writes now, or why the choice could not be remembered.
    studio_->guarded([&] { studio_->setSaveFolder(*chosen, true); });
}

void TForm1::exportPngWithDialog() {
    const QString name = QDir(exportFolder()).filePath(QStringLiteral("quillora") + stampNow(host_) + ".png");
    const std::optional<std::string> chosen =
        host_.saveFile({tr("Export picture as PNG"), name, tr("PNG pictures (*.png)")});
    if (!chosen) return;
    std::string path = *chosen;
    // A name with no suffix gets .png added: pic becomes pic.png, while pic.old is kept as it is.
    // The SVG export below appends nothing.
    if (QFileInfo(fromNative(path)).suffix().isEmpty()) path += ".png";
    studio_->guarded([&] { studio_->exportPng(path); });
}

void TForm1::exportSvgWithDialog() {
    const QString name = QDir(exportFolder()).filePath(QStringLiteral("quillora") + stampNow(host_) + ".svg");
    const std::optional<std::string> chosen =
        host_.saveFile({tr("Export SVG"), name, tr("SVG drawings (*.svg)")});
    if (!chosen) return;
    studio_->guarded([&] { studio_->exportSvg(*chosen); });
}

namespace {

// Writes one line per entry, with the menu path joined by " > " and the & mnemonics removed, for
// example "Picture > Threads > 1 thread". A disabled menu passes its state down, so every entry
// beneath it is marked "(disabled)".
void listMenu(const QMenu* menu, const QString& path, bool enabled, QStringList& lines) {
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        QString text = a->text();
        text.remove(QLatin1Char('&'));
        const QString here = path + QStringLiteral(" > ") + text;
        const bool on = enabled && a->isEnabled();
        if (a->menu()) {
            listMenu(a->menu(), here, on && a->menu()->isEnabled(), lines);
            continue;
        }
        lines << (on ? here : here + QStringLiteral(" (disabled)"));
    }
}

}  // namespace

QStringList TForm1::menuLines() const {
    QStringList lines;
    // Only top-level entries that carry a menu are listed, each under its title with the &
    // removed.
    for (const QAction* a : menuBar()->actions()) {
        if (!a->menu()) continue;
        QString title = a->text();
        title.remove(QLatin1Char('&'));
        listMenu(a->menu(), title, a->isEnabled() && a->menu()->isEnabled(), lines);
    }
    return lines;
}

void TForm1::showShortcuts() {
    QString rows;
    // Only actions with a shortcut are listed, in the order the window added them, which is the
    // order of the addActions list in MainActions. The keys are shown in the platform's native
    // text, and both cells are HTML-escaped.
    for (const QAction* a : QWidget::actions()) {
        if (a->shortcut().isEmpty()) continue;
        QString text = a->text();
        text.remove(QLatin1Char('&'));
        rows +=
            QStringLiteral("<tr><td><b>%1</b></td><td>&nbsp;&nbsp;%2</td></tr>")
                .arg(a->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped(), text.toHtmlEscaped());
    }
    // The mouse, picture-window and history keys belong to no action, so their rows are fixed
    // text.
    rows +=
        tr("<tr><td><b>Left click</b></td><td>&nbsp;&nbsp;on the picture: Draw / Stop</td></tr>"
           "<tr><td><b>Right click</b></td><td>&nbsp;&nbsp;on the picture: set an endpoint, or drag a "
           "Bezier path</td></tr>"
           "<tr><td colspan=\"2\"><br><b>In the picture window</b></td></tr>"
           "<tr><td><b>Wheel</b></td><td>&nbsp;&nbsp;zoom around the pointer</td></tr>"
           "<tr><td><b>+ &nbsp;-</b></td><td>&nbsp;&nbsp;zoom in, zoom out</td></tr>"
           "<tr><td><b>1</b></td><td>&nbsp;&nbsp;one picture pixel on one screen pixel</td></tr>"
           "<tr><td><b>0</b></td><td>&nbsp;&nbsp;fit the window</td></tr>"
           "<tr><td><b>Drag, arrow keys</b></td><td>&nbsp;&nbsp;pan (the middle button drags too)</td></tr>"
           "<tr><td><b>Esc</b></td><td>&nbsp;&nbsp;leave full screen</td></tr>"
           "<tr><td><b>Enter</b>, <b>click</b></td><td>&nbsp;&nbsp;in the history: open that picture's "
           "recipe</td></tr>"
           "<tr><td><b>Delete</b></td><td>&nbsp;&nbsp;in the history: remove the entry</td></tr>"
           "<tr><td><b>Space</b></td><td>&nbsp;&nbsp;in the history: star the entry, so it is never pushed "
           "out</td></tr>");
    host_.showInformation(tr("Keyboard shortcuts"),
                          QStringLiteral("<table>") + rows + QStringLiteral("</table>"));
}

void TForm1::showAbout() {
    // The version is built from its data pointer and its size, so it never depends on a
    // terminating NUL.
    const QString version =
        QString::fromUtf8(programVersion().data(), static_cast<qsizetype>(programVersion().size()));
    host_.showInformation(tr("About QuIlLora"),
                          tr("<h3>QuIlLora %1</h3>"
                             "<p>Generative line art: an outline swept along a path, every vertex laying a "
                             "little colour on a white picture.</p>"
                             "<p>Copyright &copy; 2026 The QuIlLora developers.<br>"
                             "Released under the MIT licence: you may use, copy, change and share it freely, "
                             "provided the copyright and licence notice stay with it. It comes with no "
                             "warranty.</p>")
                              .arg(version));
}

void TForm1::showPictureView(PictureView view) {
    view_ = view;
    // setChecked emits no triggered signal, so setting the checks from here does not call back
    // into the view handlers.
    actions_->raster->setChecked(view == PictureView::Raster);
    actions_->vector->setChecked(view == PictureView::Vector);
    actions_->plotter->setChecked(view == PictureView::Plot);
    // Raster hides both previews. A preview that is shown is raised above the picture and rendered
    // at once.
    vector_->setVisible(view == PictureView::Vector);
    plot_->setVisible(view == PictureView::Plot);
    if (pictureWindow_) {
        pictureWindow_->setVectorShown(view == PictureView::Vector);
        pictureWindow_->setPlotShown(view == PictureView::Plot);
    }
    if (view == PictureView::Vector) {
        vector_->raise();
        refreshVectorPreview();
    }
    if (view == PictureView::Plot) {
        plot_->raise();
        refreshPlotPreview();
    }
}

void TForm1::refreshVectorPreview() {
    // Rendering happens only while the vector view is shown; otherwise the work waits until
    // showPictureView asks for it.
    if (view_ != PictureView::Vector) return;
    vector_->render(studio_->svg(), studio_->svgWriteOptions());
    if (pictureWindow_) pictureWindow_->setVectorDocument(studio_->svg(), studio_->svgWriteOptions());
}

void TForm1::refreshPlotPreview() {
    if (view_ != PictureView::Plot) return;
    // The dialog's options while they make a plot, else the ones kept.
    PlotOptions options;
    try {
        // Reading the dialog's options can throw; the stored options are used when it does.
        options = plotDialog_ ? plotDialog_->options() : studio_->storedPlotOptions();
    } catch (const std::exception&) {
        options = studio_->storedPlotOptions();
    }
    std::optional<PlotSource> source;
    try {
        source = studio_->plotSource();
    } catch (const QuillError&) {
        // No run yet: the view says so.
    }
    // The view receives nullopt when there has been no run yet.
    plot_->render(std::move(source), options);
}

void TForm1::runEnded() {
    refreshVectorPreview();
    refreshPlotPreview();
    if (plotDialog_ && plotDialog_->isVisible()) plotDialog_->refresh();
    history_->runEnded();
}

void TForm1::exportPlotWithDialog() {
    // Without a run there is nothing to plot: the message says so, and no dialog opens.
    if (!studio_->guarded([this] { static_cast<void>(studio_->plotSource()); })) return;
    if (!plotDialog_) {
        plotDialog_ = new PlotDialog(
            *studio_, [this](const PlotResult& plot) { return writePlotWithDialog(plot); }, this);
        // This connection is made only once, because the dialog itself is made only once.
        connect(plotDialog_, &PlotDialog::optionsChanged, this, &TForm1::refreshPlotPreview);
    } else {
        // A dialog that is opened again starts from the stored options, not from whatever was last
        // left in it.
        plotDialog_->setOptions(studio_->storedPlotOptions());
    }
    plotDialog_->refresh();
    plotDialog_->show();
    plotDialog_->raise();
    plotDialog_->activateWindow();
}

bool TForm1::writePlotWithDialog(const PlotResult& plot) {
    const QString name =
        QDir(exportFolder())
            .filePath(QStringLiteral("quillora") + stampNow(host_) + QStringLiteral("-plot.svg"));
    const std::optional<std::string> chosen =
        host_.saveFile({tr("Export for plotter"), name, tr("Plot files (*.svg)")});
    // A cancelled file choice returns false, as does a write that guarded reports as failed.
    if (!chosen) return false;
    return studio_->guarded([&] { studio_->exportPlot(*chosen, plot); });
}

// ---- drops ----

namespace {

QStringList localFiles(const QMimeData* data) {
    QStringList files;
    // A null payload, or one without URLs, gives an empty list. URLs that are not local files are
    // skipped.
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted only when it carries at least one local file, so the drop reaches
    // dropEvent only for such drags.
    if (!localFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// Each file opens in turn, as File > Open would open it; a refused one ends the drop.
void TForm1::dropEvent(QDropEvent* event) {
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    for (const QString& file : files)
        if (!openPath(QFile::encodeName(file).toStdString())) break;
}

}  // namespace quill
