#pragma once
// Every command of the window, made once as an action (text with mnemonic, shortcut, status
// tip) and connected to what it runs, grouped by the menu that shows it; the menu bar is
// made from these actions here, and later commands join their menu's group. The window owns
// every action, so its shortcut works wherever the focus is.
#include <QObject>

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;

namespace quill {

class TForm1;

class MainActions : public QObject {
    Q_OBJECT
public:
    // Makes the actions and the window's menu bar. The window's studio, binding, undo
    // wiring and overlay switch exist by then.
    explicit MainActions(TForm1& window);

    // File
    QMenu* fileMenu = nullptr;
    QAction* open = nullptr;
    QAction* examples = nullptr;  // the example browser
    QAction* exportAnimation = nullptr;
    QAction* save = nullptr;
    QAction* saveToFolder = nullptr;
    QAction* showSaved = nullptr;  // the folder of the last file saved or exported
    QAction* exportPng = nullptr;
    QAction* exportSvg = nullptr;
    QAction* exportPlot = nullptr;
    QAction* quit = nullptr;
    // Edit
    QMenu* editMenu = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* resetStyle = nullptr;
    // Picture
    QMenu* pictureMenu = nullptr;
    QAction* draw = nullptr;  // "Draw" or "Stop", as the button reads
    QAction* clear = nullptr;
    QAction* randomise = nullptr;         // shape and colours
    QAction* randomiseColours = nullptr;  // colours only
    QAction* pictureSize = nullptr;
    QMenu* threads = nullptr;  // its actions carry their count as data (0: every core)
    // View: one of raster, vector and plotter is checked
    QMenu* viewMenu = nullptr;
    QAction* raster = nullptr;
    QAction* vector = nullptr;
    QAction* plotter = nullptr;
    QAction* showPath = nullptr;
    QAction* live = nullptr;           // checked while Live is on
    QAction* pictureWindow = nullptr;  // the second, resizable view of the picture
    QAction* fullScreen = nullptr;     // that view full screen, or back
    QAction* history = nullptr;        // the history dock's own toggle
    // Help
    QMenu* helpMenu = nullptr;
    QAction* shortcuts = nullptr;
    QAction* about = nullptr;

    // File > Open example... is offered when the examples folder, as the studio finds it now,
    // holds examples.
    void fillExamples();
    // Picture > Threads' entries, the studio's count checked.
    void fillThreads();

private:
    QAction* makeAction(const QString& text, const QKeySequence& keys, const QString& tip);
    void makeFileActions();
    void makeEditActions();
    void makePictureActions();
    void makeViewActions();
    void makeHelpActions();
    void makeMenus(QMenuBar& bar);
    void updateUndoActions();
    // Checks the entry of Picture > Threads with that count.
    void showThreads(int count);

    TForm1& window_;
};

}  // namespace quill
