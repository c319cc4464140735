// The menu bar and the commands behind it: open, save, export, the view, help; and files
// dropped on the window, which open as File > Open does.
#include <QActionGroup>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "base/Version.h"
#include "output/SaveSet.h"
#include "studio/Studio.h"
#include "window/ControlAids.h"
#include "window/QtHost.h"
#include "window/TForm1.h"
#include "window/VectorPreview.h"

namespace quill {
namespace {

QString fromNative(const std::string& s) {
    return QFile::decodeName(QByteArray::fromStdString(s));
}

QAction* makeAction(QWidget* owner, const QString& text, const QKeySequence& key, const QString& tip) {
    auto* action = new QAction(text, owner);
    if (!key.isEmpty()) action->setShortcut(key);
    action->setStatusTip(tip);
    action->setToolTip(tip);
    // The window owns it, so the shortcut works wherever the focus is.
    owner->addAction(action);
    return action;
}

// Clicks a button of the window, so that a command does exactly what the button does (and
// nothing while the button is disabled).
void clickButton(QWidget* root, const char* name) {
    if (auto* b = root->findChild<QPushButton*>(QString::fromLatin1(name))) b->click();
}

QString stampNow(QtHost& host) {
    const LocalTime t = host.localTime();
    return QString::fromStdString(
        saveStamp({t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}));
}

}  // namespace

void TForm1::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    MenuActions& a = actions_;

    a.open = makeAction(
        this, tr("&Open..."), QKeySequence::Open,
        tr("Open a PNG picture that carries a recipe, a path file (.curve) or a settings file (.ini)"));
    a.save = makeAction(this, tr("&Save"), QKeySequence::Save,
                        tr("Save the SVG drawing, the path and the settings under one time stamp"));
    a.saveToFolder = makeAction(this, tr("Save &to folder..."), QKeySequence(),
                                tr("Choose the folder that Save writes into from now on"));
    a.showSaved = makeAction(this, tr("Show last saved in &folder"), QKeySequence(),
                             tr("Open the folder of the last file saved or exported in the file manager"));
    a.exportPng = makeAction(this, tr("&Export picture as PNG..."), QKeySequence(Qt::CTRL | Qt::Key_E),
                             tr("Write the picture at its full size, with the recipe that draws it again"));
    a.exportSvg = makeAction(this, tr("Export S&VG..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                             tr("Write the SVG drawing of the last run where you choose"));
    a.quit = makeAction(this, tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), tr("Close the window"));
    a.quit->setMenuRole(QAction::QuitRole);
    a.draw = makeAction(this, tr("&Draw"), QKeySequence(Qt::Key_F5),
                        tr("Start a run, or stop the one that is drawing"));
    a.clear = makeAction(this, tr("&Clear"), QKeySequence(), tr("Make the picture white again"));
    a.raster = makeAction(this, tr("&Raster"), QKeySequence(Qt::CTRL | Qt::Key_1),
                          tr("Show the picture as it is drawn"));
    a.vector = makeAction(this, tr("&Vector preview"), QKeySequence(Qt::CTRL | Qt::Key_2),
                          tr("Show the SVG drawing of the last run as Save writes it"));
    auto* views = new QActionGroup(this);
    for (QAction* v : {a.raster, a.vector}) {
        v->setCheckable(true);
        views->addAction(v);
    }
    a.raster->setChecked(true);
    a.shortcuts = makeAction(this, tr("&Keyboard shortcuts"), QKeySequence::HelpContents,
                             tr("List the keyboard shortcuts"));
    a.about = makeAction(this, tr("&About QuIlLora"), QKeySequence(), tr("The version and the licence"));
    a.about->setMenuRole(QAction::AboutRole);

    menus_.file = bar->addMenu(tr("&File"));
    menus_.file->addActions({a.open, a.save, a.saveToFolder, a.showSaved});
    menus_.file->addSeparator();
    menus_.file->addActions({a.exportPng, a.exportSvg});
    menus_.file->addSeparator();
    menus_.file->addAction(a.quit);
    menus_.picture = bar->addMenu(tr("&Picture"));
    menus_.picture->addActions({a.draw, a.clear});
    menus_.view = bar->addMenu(tr("&View"));
    menus_.view->addActions({a.raster, a.vector});
    menus_.help = bar->addMenu(tr("&Help"));
    menus_.help->addActions({a.shortcuts, a.about});

    // The command reads as the button does: "Stop" while a run goes on.
    connect(menus_.picture, &QMenu::aboutToShow, this, [this] {
        if (auto* b = findChild<QPushButton*>(QStringLiteral("btnByParameters")))
            actions_.draw->setText(b->text() == QStringLiteral("Stop") ? tr("&Stop") : tr("&Draw"));
    });
    connect(a.open, &QAction::triggered, this, &TForm1::openWithDialog);
    connect(a.save, &QAction::triggered, this, [this] { clickButton(this, "buttonSaveImage"); });
    connect(a.saveToFolder, &QAction::triggered, this, &TForm1::saveToFolderWithDialog);
    connect(a.showSaved, &QAction::triggered, this, &TForm1::showLastSavedFolder);
    // Offered once there is a folder to show.
    connect(menus_.file, &QMenu::aboutToShow, this,
            [this] { actions_.showSaved->setEnabled(!studio_->lastSavedFolder().empty()); });
    connect(a.exportPng, &QAction::triggered, this, &TForm1::exportPngWithDialog);
    connect(a.exportSvg, &QAction::triggered, this, &TForm1::exportSvgWithDialog);
    connect(a.quit, &QAction::triggered, this, &QWidget::close);
    connect(a.draw, &QAction::triggered, this, [this] { clickButton(this, "btnByParameters"); });
    connect(a.clear, &QAction::triggered, this, [this] { clickButton(this, "btnClear"); });
    connect(a.raster, &QAction::triggered, this, [this] { showVectorPreview(false); });
    connect(a.vector, &QAction::triggered, this, [this] { showVectorPreview(true); });
    connect(a.shortcuts, &QAction::triggered, this, &TForm1::showShortcuts);
    connect(a.about, &QAction::triggered, this, &TForm1::showAbout);
}

QString TForm1::dialogFolder() const {
    const std::string folder = studio_->lastSavedFolder();
    return folder.empty() ? QDir::homePath() : fromNative(folder);
}

QString TForm1::exportFolder() {
    const std::string folder = studio_->exportFolder();
    return folder.empty() ? QDir::homePath() : fromNative(folder);
}

void TForm1::showLastSavedFolder() {
    const std::string folder = studio_->lastSavedFolder();
    Label& status = studio_->panel().label("StatusBar1");
    if (folder.empty())
        status.setCaption("Nothing saved yet, and the save folder does not exist yet");
    else if (!host_.showFolder(fromNative(folder)))
        status.setCaption("No file manager could open " + folder);
}

void TForm1::openWithDialog() {
    const FileDialogRequest request{tr("Open").toStdString(), QFile::encodeName(dialogFolder()).toStdString(),
                                    tr("QuIlLora files").toStdString(), "*.png *.curve *.ini"};
    const std::optional<std::string> chosen = host_.openFile(request);
    if (chosen) openPath(*chosen);
}

bool TForm1::openPath(const std::string& path) {
    // One undo step: Undo takes the opened recipe back whole.
    return aids_->recordStep(tr("Open"), [&] { studio_->openFile(path); });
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
    for (const QAction* a : QWidget::actions()) {
        if (a->shortcut().isEmpty()) continue;
        QString text = a->text();
        text.remove(QLatin1Char('&'));
        rows +=
            QStringLiteral("<tr><td><b>%1</b></td><td>&nbsp;&nbsp;%2</td></tr>")
                .arg(a->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped(), text.toHtmlEscaped());
    }
    rows +=
        tr("<tr><td><b>Left click</b></td><td>&nbsp;&nbsp;on the picture: Draw / Stop</td></tr>"
           "<tr><td><b>Right click</b></td><td>&nbsp;&nbsp;on the picture: set an endpoint, or drag a "
           "Bezier path</td></tr>");
    host_.showInformation(tr("Keyboard shortcuts"),
                          QStringLiteral("<table>") + rows + QStringLiteral("</table>"));
}

void TForm1::showAbout() {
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

void TForm1::showVectorPreview(bool on) {
    vectorShown_ = on;
    actions_.vector->setChecked(on);
    actions_.raster->setChecked(!on);
    vector_->setVisible(on);
    if (on) {
        vector_->raise();
        refreshVectorPreview();
    }
}

void TForm1::refreshVectorPreview() {
    if (vectorShown_) vector_->render(studio_->svg(), studio_->svgWriteOptions());
}

// ---- drops ----

namespace {

QStringList localFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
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
