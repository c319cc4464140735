/*
 * Builds every window command as a QAction owned by the window, connects each one to the window,
 * undo wiring, overlay switch or live drawing that it drives, and makes the menu bar from those
 * same actions. The constructor makes the actions menu by menu, then the menus, then sets up the
 * example entry and the Threads submenu, which can only be filled once the menus exist. Some
 * actions keep their state in step both ways: Show path with the overlay switch, Live with the
 * live drawing, and Undo and Redo with the undo stack. Two menus refresh one entry each time they
 * open, reading the studio as it is at that moment.
 */
#include "window/MainActions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

#include "base/WorkerTeam.h"
#include "studio/Examples.h"
#include "studio/Studio.h"
#include "window/HistoryDock.h"
#include "window/LiveDrawing.h"
#include "window/OverlaySwitch.h"
#include "window/TForm1.h"
#include "window/UndoWiring.h"

namespace quill {
namespace {

// The counts offered besides "every core": 1, 2, 4, ... below the machine's, and its own.
QList<int> threadCounts(int cores) {
    QList<int> counts;
    // Doubles from 1 while the value is below the core count. For example, 6 cores give 1, 2 and
    // 4, then 6 is appended; 8 cores give 1, 2, 4 and then 8; 1 core skips the loop and gives just
    // 1.
    for (int n = 1; n < cores; n *= 2) counts.append(n);
    counts.append(cores);
    return counts;
}

}  // namespace

MainActions::MainActions(TForm1& window) : window_(window) {
    makeFileActions();
    makeEditActions();
    makePictureActions();
    makeViewActions();
    makeHelpActions();
    // makeMenus only places the actions made above. fillThreads below needs the Threads menu that
    // makeMenus creates, so the order of these calls cannot change.
    makeMenus(*window.menuBar());
    fillExamples();
    fillThreads();
    // The window's own, so that their keys work wherever the focus is; the keyboard
    // shortcuts box lists them in this order.
    window.addActions({open,          save,       saveToFolder, showSaved,
                       exportPng,     exportSvg,  exportPlot,   exportAnimation,
                       quit,          draw,       clear,        raster,
                       vector,        plotter,    shortcuts,    about,
                       undo,          redo,       resetStyle,   pictureSize,
                       showPath,      live,       randomise,    randomiseColours,
                       pictureWindow, fullScreen, examples,     history});
}

// The action is parented to the window, so the window deletes it. An empty key sequence leaves the
// action with no shortcut, and the one tip serves as both the status-bar text and the tooltip.
QAction* MainActions::makeAction(const QString& text, const QKeySequence& keys, const QString& tip) {
    auto* action = new QAction(text, &window_);
    if (!keys.isEmpty()) action->setShortcut(keys);
    action->setStatusTip(tip);
    action->setToolTip(tip);
    return action;
}

// ---- the actions, by menu ----

void MainActions::makeFileActions() {
    open = makeAction(
        tr("&Open..."), QKeySequence::Open,
        tr("Open a PNG picture that carries a recipe, a path file (.curve) or a settings file (.ini)"));
    save = makeAction(tr("&Save"), QKeySequence::Save,
                      tr("Save the SVG drawing, the path and the settings under one time stamp"));
    saveToFolder = makeAction(tr("Save &to folder..."), QKeySequence(),
                              tr("Choose the folder that Save writes into from now on"));
    showSaved = makeAction(tr("Show last saved in &folder"), QKeySequence(),
                           tr("Open the folder of the last file saved or exported in the file manager"));
    exportPng = makeAction(tr("&Export picture as PNG..."), QKeySequence(Qt::CTRL | Qt::Key_E),
                           tr("Write the picture at its full size, with the recipe that draws it again"));
    exportSvg = makeAction(tr("Export S&VG..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                           tr("Write the SVG drawing of the last run where you choose"));
    exportPlot =
        makeAction(tr("Export for p&lotter..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
                   tr("Write the last run's lines for a pen plotter: a page in mm, one layer per pen, "
                      "the pen's travel optimised"));
    examples = makeAction(tr("Open &example..."), QKeySequence(),
                          tr("Open one of the example recipes, shown as their pictures, on a fresh picture"));
    // A fixed object name lets this action be found by name with findChild.
    examples->setObjectName(QStringLiteral("actionOpenExample"));
    exportAnimation = makeAction(
        tr("Export &animation..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A),
        tr("Draw the frame batch and make it into a video (MP4, WebM, GIF) or a folder of PNG frames"));
    quit = makeAction(tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), tr("Close the window"));
    // With QuitRole, Qt can move the entry to the application menu on platforms that have one,
    // such as macOS.
    quit->setMenuRole(QAction::QuitRole);

    // Each File command only forwards to a handler on the window; the dialogs and the writing
    // happen there.
    connect(open, &QAction::triggered, &window_, &TForm1::openWithDialog);
    connect(save, &QAction::triggered, &window_, &TForm1::pressSave);
    connect(saveToFolder, &QAction::triggered, &window_, &TForm1::saveToFolderWithDialog);
    connect(showSaved, &QAction::triggered, &window_, &TForm1::showLastSavedFolder);
    connect(exportPng, &QAction::triggered, &window_, &TForm1::exportPngWithDialog);
    connect(exportSvg, &QAction::triggered, &window_, &TForm1::exportSvgWithDialog);
    connect(exportPlot, &QAction::triggered, &window_, &TForm1::exportPlotWithDialog);
    connect(examples, &QAction::triggered, &window_, &TForm1::browseExamples);
    connect(exportAnimation, &QAction::triggered, &window_, &TForm1::exportAnimation);
    // Quit goes through QWidget::close, so the window's own close handling runs just as it does
    // for the title-bar button.
    connect(quit, &QAction::triggered, &window_, &QWidget::close);
}

void MainActions::makeEditActions() {
    undo = makeAction(tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), tr("Take back the last change"));
    redo = makeAction(tr("&Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                      tr("Make the change taken back again"));
    resetStyle = makeAction(tr("Reset &style to defaults..."), QKeySequence(),
                            tr("Put the current style's settings back to their first-start values"));

    UndoWiring& wiring = window_.undoWiring();
    connect(undo, &QAction::triggered, &wiring, &UndoWiring::undo);
    connect(redo, &QAction::triggered, &wiring, &UndoWiring::redo);
    connect(resetStyle, &QAction::triggered, &window_, &TForm1::resetStyle);
    // Every change of the undo stack relabels the pair and enables or disables it. The direct call
    // below sets their state before the first change happens.
    connect(&wiring, &UndoWiring::undoChanged, this, &MainActions::updateUndoActions);
    updateUndoActions();
}

void MainActions::makePictureActions() {
    draw =
        makeAction(tr("&Draw"), QKeySequence(Qt::Key_F5), tr("Start a run, or stop the one that is drawing"));
    clear = makeAction(tr("&Clear"), QKeySequence(), tr("Make the picture white again"));
    pictureSize =
        makeAction(tr("Si&ze, scale and limit..."), QKeySequence(),
                   tr("The picture's size in pixels, the drawing scale, the limits and the end grain"));

    connect(draw, &QAction::triggered, &window_, &TForm1::pressDraw);
    connect(clear, &QAction::triggered, &window_, &TForm1::pressClear);
    connect(pictureSize, &QAction::triggered, &window_, &TForm1::showPictureDialog);

    randomise = makeAction(tr("&Randomise"), QKeySequence(Qt::CTRL | Qt::Key_R),
                           tr("Set the style's shape and colours from a new seed and draw them on white"));
    randomiseColours = makeAction(tr("Randomise c&olours"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
                                  tr("Set the style's colours from a new seed and draw them on white"));
    // The bool passed to randomise chooses colours only (true) or shape and colours (false).
    connect(randomise, &QAction::triggered, this, [this] { window_.randomise(false); });
    connect(randomiseColours, &QAction::triggered, this, [this] { window_.randomise(true); });
}

void MainActions::makeViewActions() {
    raster =
        makeAction(tr("&Raster"), QKeySequence(Qt::CTRL | Qt::Key_1), tr("Show the picture as it is drawn"));
    vector = makeAction(tr("&Vector preview"), QKeySequence(Qt::CTRL | Qt::Key_2),
                        tr("Show the SVG drawing of the last run as Save writes it"));
    plotter =
        makeAction(tr("&Plotter preview"), QKeySequence(Qt::CTRL | Qt::Key_3),
                   tr("Show the last run's lines on the plotter's page, in their pens' colours, with the "
                      "moves in the air dashed"));
    // An action group is exclusive by default, so checking one of the three views unchecks the
    // other two.
    auto* views = new QActionGroup(&window_);
    for (QAction* v : {raster, vector, plotter}) {
        v->setCheckable(true);
        views->addAction(v);
    }
    raster->setChecked(true);
    showPath =
        makeAction(tr("Show &path and endpoints"), QKeySequence(),
                   tr("Draw the path and the path and rotation endpoints over the picture (never into it)"));
    showPath->setCheckable(true);
    OverlaySwitch& overlay = window_.overlaySwitch();
    // The check starts from the overlay switch's current state rather than from a fixed value.
    showPath->setChecked(overlay.showPath());

    pictureWindow = makeAction(tr("Picture &window"), QKeySequence(),
                               tr("Show the picture in a window of its own: zoom, pan, one to one"));
    fullScreen = makeAction(tr("&Full screen"), QKeySequence(Qt::Key_F11),
                            tr("Show the picture window full screen, or leave full screen (also Esc there)"));
    connect(pictureWindow, &QAction::triggered, &window_, &TForm1::showPictureWindow);
    connect(fullScreen, &QAction::triggered, &window_, &TForm1::togglePictureFullScreen);
    // The dock's own toggle action already follows the dock's visibility; only its text, key and
    // tips are set here.
    history = window_.historyDock()->toggleViewAction();
    history->setText(tr("&History"));
    history->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    history->setStatusTip(tr("Show or hide the kept pictures beside the window"));
    history->setToolTip(history->statusTip());

    connect(raster, &QAction::triggered, this, [this] { window_.showVectorPreview(false); });
    connect(vector, &QAction::triggered, this, [this] { window_.showVectorPreview(true); });
    connect(plotter, &QAction::triggered, this, [this] { window_.showPlotPreview(true); });
    // Both directions are connected. setChecked with the state the action already has emits no
    // toggled signal, so one change settles after a single round.
    connect(showPath, &QAction::toggled, &overlay, &OverlaySwitch::setShowPath);
    connect(&overlay, &OverlaySwitch::showPathChanged, showPath, &QAction::setChecked);

    live = makeAction(tr("&Live"), QKeySequence(Qt::CTRL | Qt::Key_L),
                      tr("Draw the picture again on white at every change of a value the run reads"));
    live->setCheckable(true);
    LiveDrawing& drawing = window_.liveDrawing();
    live->setChecked(drawing.isOn());
    connect(live, &QAction::toggled, &drawing, &LiveDrawing::setOn);
    // The live drawing reports its state through switched, which restore also emits. The blocker
    // stops this setChecked from emitting toggled and calling setOn back.
    connect(&drawing, &LiveDrawing::switched, live, [this](bool on) {
        const QSignalBlocker quiet(live);
        live->setChecked(on);
    });
}

void MainActions::makeHelpActions() {
    shortcuts =
        makeAction(tr("&Keyboard shortcuts"), QKeySequence::HelpContents, tr("List the keyboard shortcuts"));
    about = makeAction(tr("&About QuIlLora"), QKeySequence(), tr("The version and the licence"));
    // With AboutRole, Qt can move the entry to the application menu on platforms that have one.
    about->setMenuRole(QAction::AboutRole);

    connect(shortcuts, &QAction::triggered, &window_, &TForm1::showShortcuts);
    connect(about, &QAction::triggered, &window_, &TForm1::showAbout);
}

// ---- the menus, made from the actions ----

void MainActions::makeMenus(QMenuBar& bar) {
    bar.setObjectName(QStringLiteral("menuBar"));
    // Each menu gets a fixed object name so that it can be found by name.
    const auto addMenu = [&bar](const QString& title, const char* name) {
        QMenu* menu = bar.addMenu(title);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    fileMenu = addMenu(tr("&File"), "menuFile");
    fileMenu->addActions({open, examples, save, saveToFolder, showSaved});
    fileMenu->addSeparator();
    fileMenu->addActions({exportPng, exportSvg, exportPlot, exportAnimation});
    fileMenu->addSeparator();
    fileMenu->addAction(quit);
    // Offered once there is a folder to show.
    connect(fileMenu, &QMenu::aboutToShow, this,
            [this] { showSaved->setEnabled(!window_.studio().lastSavedFolder().empty()); });

    editMenu = addMenu(tr("&Edit"), "menuEdit");
    editMenu->addActions({undo, redo});
    editMenu->addSeparator();
    editMenu->addAction(resetStyle);

    pictureMenu = addMenu(tr("&Picture"), "menuPicture");
    // The Threads submenu is a child of the Picture menu and is deleted with it. Its entries come
    // from fillThreads, not from here.
    threads = new QMenu(tr("&Threads"), pictureMenu);
    threads->setObjectName(QStringLiteral("menuThreads"));
    threads->menuAction()->setStatusTip(
        tr("How many threads a run draws with; the picture is the same on any number"));
    pictureMenu->addActions({draw, clear});
    pictureMenu->addSeparator();
    pictureMenu->addActions({randomise, randomiseColours});
    pictureMenu->addSeparator();
    pictureMenu->addAction(pictureSize);
    pictureMenu->addMenu(threads);
    // The command reads as the button does: "Stop" while a run goes on.
    connect(pictureMenu, &QMenu::aboutToShow, this, [this] {
        // The text is compared with the literal Stop, so the menu entry copies whatever the button
        // shows at the moment the menu opens. Pressing F5 with the menu closed does not relabel
        // the entry.
        const bool stops = window_.studio().panel().button(btnByParameters).caption() == "Stop";
        draw->setText(stops ? tr("&Stop") : tr("&Draw"));
    });

    viewMenu = addMenu(tr("&View"), "menuView");
    viewMenu->addActions({raster, vector, plotter});
    viewMenu->addSeparator();
    viewMenu->addAction(showPath);
    viewMenu->addAction(live);
    viewMenu->addSeparator();
    viewMenu->addActions({pictureWindow, fullScreen});
    viewMenu->addAction(history);

    helpMenu = addMenu(tr("&Help"), "menuHelp");
    helpMenu->addActions({shortcuts, about});
}

// The examples folder depends on where the program finds its data, which is known only once
// the front end has looked for an installation: the entries are made again then.
void MainActions::fillExamples() {
    const std::string folder = exampleFolder(window_.studio());
    // The action is disabled when no folder is found or the folder holds no examples. The folder
    // is listed again on each call.
    examples->setEnabled(!folder.empty() && !listExamples(folder).empty());
}

void MainActions::fillThreads() {
    // A repeated call starts afresh. The group made by an earlier call is deleted before the
    // entries are cleared, so groups do not pile up under the menu.
    qDeleteAll(threads->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    threads->clear();
    const int cores = WorkerTeam::machineThreads();
    auto* group = new QActionGroup(threads);
    // Each entry carries its count both as data and in its object name, such as threads_4. A click
    // stores the count, then checks the entry for the count the studio actually kept, which can
    // differ from n because setRunThreads keeps the stored value rather than the one requested.
    const auto addCount = [&](int n, const QString& text) {
        QAction* a = threads->addAction(text);
        a->setCheckable(true);
        a->setData(n);
        a->setObjectName(QStringLiteral("threads_") + QString::number(n));
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, n] {
            window_.setRunThreads(n);
            showThreads(window_.studio().runThreadsSetting());
        });
    };
    // Count 0 stands for every core, as the studio reads it.
    addCount(0, tr("&Every core (%1)").arg(cores));
    threads->addSeparator();
    for (const int n : threadCounts(cores)) addCount(n, n == 1 ? tr("&1 thread") : tr("%1 threads").arg(n));
    // A count remembered on a machine with more cores is kept as it is.
    const int remembered = window_.studio().runThreadsSetting();
    bool shown = false;
    // The exclusive group leaves at most one entry checked, namely the one matching the stored
    // count.
    for (QAction* a : group->actions()) {
        if (a->data().toInt() == remembered) {
            a->setChecked(true);
            shown = true;
        }
    }
    // For example, 16 remembered on an 8-core machine matches none of 0, 1, 2, 4 and 8, so a "16
    // threads" entry is appended and checked. back() is that new entry.
    if (!shown) {
        addCount(remembered, tr("%1 threads").arg(remembered));
        group->actions().back()->setChecked(true);
    }
}

void MainActions::showThreads(int count) {
    // The loop walks every action in the menu, the separator included; isCheckable skips the
    // separator. A count with no matching entry leaves the checks unchanged.
    for (QAction* a : threads->actions())
        if (a->isCheckable() && a->data().toInt() == count) a->setChecked(true);
}

void MainActions::updateUndoActions() {
    const UndoStack& stack = window_.undoWiring().undoStack();
    undo->setEnabled(stack.canUndo());
    redo->setEnabled(stack.canRedo());
    // For example, a step recorded as Reset style makes the entry read "&Undo Reset style". With
    // nothing to undo, the plain text comes back and the action is disabled.
    undo->setText(stack.canUndo() ? tr("&Undo %1").arg(QString::fromStdString(stack.undoText()))
                                  : tr("&Undo"));
    redo->setText(stack.canRedo() ? tr("&Redo %1").arg(QString::fromStdString(stack.redoText()))
                                  : tr("&Redo"));
}

}  // namespace quill
