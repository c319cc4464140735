#pragma once
// The window's commands, made once as actions (text with mnemonic, shortcut, status tip)
// and put into the menu bar; later commands join the same menus. Every action is also the
// window's own, so its shortcut works wherever the focus is.
#include <QAction>
#include <QMenu>

namespace quill {

struct MenuActions {
    // File
    QAction* open = nullptr;
    QAction* save = nullptr;
    QAction* saveToFolder = nullptr;
    QAction* showSaved = nullptr;  // the folder of the last file saved or exported
    QAction* exportPng = nullptr;
    QAction* exportSvg = nullptr;
    QAction* quit = nullptr;
    // Picture
    QAction* draw = nullptr;  // "Draw" or "Stop", as the button reads
    QAction* clear = nullptr;
    // View: one of the two is checked
    QAction* raster = nullptr;
    QAction* vector = nullptr;
    // Help
    QAction* shortcuts = nullptr;
    QAction* about = nullptr;
};

struct MainMenus {
    QMenu* file = nullptr;
    QMenu* picture = nullptr;
    QMenu* view = nullptr;
    QMenu* help = nullptr;
};

}  // namespace quill
