// The menu entries of ControlAids: undo, redo and reset; the overlay switch; the size,
// scale and limit dialog; the examples.
#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "base/WorkerTeam.h"
#include "settings/WindowOptions.h"
#include "studio/Examples.h"
#include "studio/Studio.h"
#include "studio/StyleReset.h"
#include "window/ControlAids.h"
#include "window/MessageBoxes.h"
#include "window/PathOverlay.h"
#include "window/PictureDialog.h"

namespace quill {
namespace {

// Keys under which the overlay switch and the thread count are stored in the studio's settings
// file.
constexpr const char* kShowPathKey = "showPathOverlay";
constexpr const char* kThreadsKey = "threads";

// The counts offered besides "every core": 1, 2, 4, ... below the machine's, and its own.
QList<int> threadCounts(int cores) {
    QList<int> counts;
    // Doubles from 1 while below the core count, then adds the count itself: 6 cores give 1, 2, 4,
    // 6; 8 cores give 1, 2, 4, 8; 1 core gives only 1.
    for (int n = 1; n < cores; n *= 2) counts.append(n);
    counts.append(cores);
    return counts;
}

QString plain(QString title) {
    // Drops mnemonic ampersands, so "&File" and "File" compare equal.
    return title.remove(QLatin1Char('&'));
}

// The bar's menu of that title; a new one, placed before `before` when given, otherwise.
QMenu* menuTitled(QMenuBar& bar, const QString& title, const QString& before = {}) {
    QAction* beforeAction = nullptr;
    for (QAction* a : bar.actions()) {
        if (plain(a->text()) == plain(title) && a->menu()) return a->menu();
        // before is compared as given, so callers pass it already without ampersands.
        if (!before.isEmpty() && plain(a->text()) == before) beforeAction = a;
    }
    // Reached only when no menu of that title exists. If the menu named by before is not on the
    // bar yet, the new menu is appended at the end.
    auto* menu = new QMenu(title, &bar);
    menu->setObjectName(QStringLiteral("menu") + plain(title));
    if (beforeAction)
        bar.insertMenu(beforeAction, menu);
    else
        bar.addMenu(menu);
    return menu;
}

QAction* action(QWidget& owner, QMenu* menu, const QString& text, const QString& tip,
                const QKeySequence& keys = {}) {
    auto* a = new QAction(text, menu);
    a->setStatusTip(tip);
    a->setToolTip(tip);
    // Only actions with a shortcut are also added to the owner window.
    if (!keys.isEmpty()) {
        a->setShortcut(keys);
        // The window's own, so that the keys work wherever the focus is.
        owner.addAction(a);
    }
    menu->addAction(a);
    return a;
}

}  // namespace

void ControlAids::addMenus(QMenuBar& bar) {
    QMenu* file = menuTitled(bar, QStringLiteral("&File"));
    // Edit goes before Picture when Picture is already on the bar, so Edit stays to its left.
    QMenu* edit = menuTitled(bar, QStringLiteral("&Edit"), QStringLiteral("Picture"));
    QMenu* picture = menuTitled(bar, QStringLiteral("&Picture"));
    QMenu* view = menuTitled(bar, QStringLiteral("&View"));

    actions_.examples = new QMenu(QStringLiteral("Open &example"), file);
    actions_.examples->setObjectName(QStringLiteral("menuExamples"));
    actions_.examples->menuAction()->setStatusTip(
        QStringLiteral("Open one of the example recipes: its style, settings and path"));
    const QList<QAction*> fileActions = file->actions();
    // The examples submenu becomes the File menu's second entry. With no or one entry, the null
    // position appends it.
    file->insertMenu(fileActions.size() > 1 ? fileActions[1] : nullptr, actions_.examples);
    fillExamples();

    actions_.undo = action(root_, edit, QStringLiteral("&Undo"), QStringLiteral("Take back the last change"),
                           QKeySequence(QStringLiteral("Ctrl+Z")));
    actions_.redo =
        action(root_, edit, QStringLiteral("&Redo"), QStringLiteral("Make the change taken back again"),
               QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    edit->addSeparator();
    actions_.resetStyle =
        action(root_, edit, QStringLiteral("Reset &style to defaults..."),
               QStringLiteral("Put the current style's settings back to their first-start values"));
    connect(actions_.undo, &QAction::triggered, this, &ControlAids::undo);
    connect(actions_.redo, &QAction::triggered, this, &ControlAids::redo);
    connect(actions_.resetStyle, &QAction::triggered, this, &ControlAids::resetStyle);

    // A separator is added only when the menu already has entries, which keeps these entries apart
    // from those added elsewhere.
    if (!picture->isEmpty()) picture->addSeparator();
    actions_.pictureSize =
        action(root_, picture, QStringLiteral("Si&ze, scale and limit..."),
               QStringLiteral("The picture's size in pixels, the drawing scale, the limits "
                              "and the end grain"));
    connect(actions_.pictureSize, &QAction::triggered, this, &ControlAids::showPictureDialog);

    const int cores = WorkerTeam::machineThreads();
    actions_.threads = new QMenu(QStringLiteral("&Threads"), picture);
    actions_.threads->setObjectName(QStringLiteral("menuThreads"));
    actions_.threads->menuAction()->setStatusTip(
        QStringLiteral("How many threads a run draws with; the picture is the same on any number"));
    picture->addMenu(actions_.threads);
    auto* group = new QActionGroup(actions_.threads);
    const auto addCount = [&](int n, const QString& text) {
        QAction* a = actions_.threads->addAction(text);
        a->setCheckable(true);
        a->setData(n);
        a->setObjectName(QStringLiteral("threads_") + QString::number(n));
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, n] { setRunThreads(n); });
    };
    // Data 0 stands for every core; the other entries carry their thread count as data.
    addCount(0, QStringLiteral("&Every core (%1)").arg(cores));
    actions_.threads->addSeparator();
    for (const int n : threadCounts(cores))
        addCount(n, n == 1 ? QStringLiteral("&1 thread") : QStringLiteral("%1 threads").arg(n));
    // A count remembered on a machine with more cores is kept as it is.
    // The studio holds the count within what a run takes.
    studio_.setRunThreads(ReadIniWindowNumber(studio_.settingsPath(), kThreadsKey, 0));
    // The value is read back from the studio, because the studio may hold a different number than
    // the one stored in the file.
    const int rememberedThreads = studio_.runThreadsSetting();
    bool shown = false;
    // The group is exclusive, so checking a matching entry unchecks the others.
    for (QAction* a : group->actions()) {
        if (a->data().toInt() == rememberedThreads) {
            a->setChecked(true);
            shown = true;
        }
    }
    // A remembered count that is not on offer gets an entry of its own. For example, 6 on an
    // 8-core machine, which offers 1, 2, 4, 8, adds "6 threads".
    if (!shown) {
        addCount(rememberedThreads, QStringLiteral("%1 threads").arg(rememberedThreads));
        // The entry just added by addCount is the group's last action.
        group->actions().back()->setChecked(true);
    }

    if (!view->isEmpty()) view->addSeparator();
    actions_.showPath = action(root_, view, QStringLiteral("Show &path and endpoints"),
                               QStringLiteral("Draw the path and the path and rotation endpoints over the "
                                              "picture (never into it)"));
    actions_.showPath->setCheckable(true);
    const bool remembered = ReadIniWindowOption(studio_.settingsPath(), kShowPathKey, false);
    // Set before toggled is connected, so restoring the saved state neither calls setShowPath nor
    // writes the file again.
    actions_.showPath->setChecked(remembered);
    // The overlay may be absent; then only the check mark and the setting are kept.
    if (overlay_) overlay_->setShowPath(remembered);
    connect(actions_.showPath, &QAction::toggled, this, &ControlAids::setShowPath);

    connect(this, &ControlAids::undoChanged, this, &ControlAids::updateUndoActions);
    // Called once here so that the undo and redo entries show the stack's state from the start.
    updateUndoActions();
}

// The examples folder depends on where the program finds its data, which is known only once
// the front end has looked for an installation: the entries are made again then.
void ControlAids::fillExamples() {
    // Does nothing until addMenus has made the submenu.
    if (!actions_.examples) return;
    // Clearing first lets a second call replace the entries instead of adding duplicates.
    actions_.examples->clear();
    const std::string folder = exampleFolder(studio_);
    // An empty folder lists nothing, which leaves the submenu empty.
    for (const ExampleRecipe& e : folder.empty() ? std::vector<ExampleRecipe>{} : listExamples(folder)) {
        const QString name = QString::fromStdString(e.name);
        QAction* a = actions_.examples->addAction(name);
        a->setObjectName(QStringLiteral("example_") + name);
        a->setStatusTip(QStringLiteral("Open the example ") + name);
        connect(a, &QAction::triggered, this, [this, name] { openExample(name); });
    }
    // An empty submenu is disabled rather than hidden.
    actions_.examples->setEnabled(!actions_.examples->isEmpty());
}

bool ControlAids::askFirst(const QString& title, const QString& question) {
    // When the confirm callback is set, it answers instead of the message box.
    return confirm ? confirm(question) : askPlainQuestion(&root_, title, question);
}

void ControlAids::updateUndoActions() {
    // Before addMenus has run, there are no actions to update.
    if (!actions_.undo) return;
    actions_.undo->setEnabled(stack_.canUndo());
    actions_.redo->setEnabled(stack_.canRedo());
    // The entry names the step, so a step recorded as "Reset style" shows "&Undo Reset style".
    actions_.undo->setText(stack_.canUndo()
                               ? QStringLiteral("&Undo ") + QString::fromStdString(stack_.undoText())
                               : QStringLiteral("&Undo"));
    actions_.redo->setText(stack_.canRedo()
                               ? QStringLiteral("&Redo ") + QString::fromStdString(stack_.redoText())
                               : QStringLiteral("&Redo"));
}

void ControlAids::setShowPath(bool on) {
    if (overlay_) overlay_->setShowPath(on);
    // The guard ends the round trip. When this runs from the toggled signal the check already
    // matches. When it runs from code, setChecked fires toggled once more, and that second call
    // finds them equal.
    if (actions_.showPath && actions_.showPath->isChecked() != on) actions_.showPath->setChecked(on);
    studio_.guarded([&] { WriteIniWindowOption(studio_.settingsPath(), kShowPathKey, on); });
}

void ControlAids::setRunThreads(int threads) {
    studio_.setRunThreads(threads);
    // Whatever the studio kept is what gets checked and saved, so the menu and the file agree with
    // the studio.
    threads = studio_.runThreadsSetting();
    if (actions_.threads)
        for (QAction* a : actions_.threads->actions())
            if (a->isCheckable() && a->data().toInt() == threads) a->setChecked(true);
    studio_.guarded([&] { WriteIniWindowNumber(studio_.settingsPath(), kThreadsKey, threads); });
}

void ControlAids::resetStyle() {
    const QString question = QStringLiteral("Put every setting of the style \"") +
                             QString::fromStdString(studio_.currentStyle()) +
                             QStringLiteral(
                                 "\" back to its first-start value? The other styles stay as they "
                                 "are, and Undo brings these settings back.");
    if (!askFirst(QStringLiteral("Reset style to defaults"), question)) return;
    // Runs as a recorded undo step, so Undo can bring back the reset settings.
    recordStep(QStringLiteral("Reset style"), [this] { resetStyleToDefaults(studio_); });
}

void ControlAids::showPictureDialog() {
    // Made on first use and then reused. syncFromPanel refreshes its fields each time it is shown.
    if (!pictureDialog_) pictureDialog_ = new PictureDialog(studio_, *this, &root_);
    pictureDialog_->syncFromPanel();
    pictureDialog_->show();
    pictureDialog_->raise();
    pictureDialog_->activateWindow();
}

bool ControlAids::openExample(const QString& name) {
    const std::string folder = exampleFolder(studio_);
    // The folder is listed again on each call, and the name is matched against the current
    // entries.
    for (const ExampleRecipe& e : folder.empty() ? std::vector<ExampleRecipe>{} : listExamples(folder)) {
        if (QString::fromStdString(e.name) != name) continue;
        bool opened = false;
        // opened becomes true only if quill::openExample returns inside the recorded step. The
        // qualified name calls the free function, not this member.
        recordStep(QStringLiteral("Open example ") + name, [&] {
            quill::openExample(studio_, e);
            opened = true;
        });
        return opened;
    }
    // Returns false when no example has that name.
    return false;
}

}  // namespace quill
