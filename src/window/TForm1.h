#pragma once
// The program's one window: the menu bar, and under it the client area of 790 x 636 (the
// central widget) with the picture, the control column with its tabs and the action panel,
// the progress bar and the status line. It owns the Studio, builds a widget for every
// control of the panel (named after it) and binds the two.
#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <string>

#include "window/MenuActions.h"

namespace quill {

class ControlAids;
class ImageView;
class VectorView;
class QtHost;
class Studio;
class TabRows;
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
    // Tooltips, swatch dialogs, field marks, the picture overlay and undo/redo.
    ControlAids& aids() { return *aids_; }
    // Places the window at the centre of its screen.
    void centreOnScreen();

    // The menus and their actions, for the commands that join them later.
    const MainMenus& menus() const { return menus_; }
    const MenuActions& menuActions() const { return actions_; }
    // Every command of the menu bar, one line each ("File > Open example > sine-bloom"),
    // with " (disabled)" after one that is greyed out.
    QStringList menuLines() const;
    // Everything under the menu bar: always 790 x 636.
    QWidget* clientArea() const { return centralWidget(); }

    // The commands behind the menu (MenuCommands.cpp); each reports through the Studio.
    void openWithDialog();
    // Opens one file as File > Open does (a dropped file too). False when it was refused.
    bool openPath(const std::string& path);
    void saveToFolderWithDialog();
    // File > Show last saved in folder: the file manager on the folder of the last file saved
    // or exported, else on the save folder.
    void showLastSavedFolder();
    void exportPngWithDialog();
    void exportSvgWithDialog();
    void showShortcuts();
    void showAbout();
    // View > Raster / Vector preview.
    void showVectorPreview(bool on);
    bool vectorPreviewShown() const { return vectorShown_; }
    VectorView* vectorView() const { return vector_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    // Where the open and folder dialogs start: the folder of the last file saved or exported,
    // else the save folder, else the home folder.
    QString dialogFolder() const;
    // Where the export dialogs start: the folder last exported to, else the save folder
    // (made when missing), else the home folder.
    QString exportFolder();
    void buildBlocks(QWidget* client);
    void buildColumn(QWidget* panel3);
    void connectPicture();

    QtHost& host_;
    std::unique_ptr<Studio> studio_;
    MainMenus menus_;
    MenuActions actions_;
    bool vectorShown_ = false;
    VectorView* vector_ = nullptr;
    void refreshVectorPreview();
    ImageView* image_ = nullptr;
    TabRows* tabs_ = nullptr;
    std::unique_ptr<WidgetBinding> binding_;
    // After the studio and the binding, so it goes before them: no signal reaches it once
    // the studio is gone.
    std::unique_ptr<ControlAids> aids_;
    // Last, so it goes first: no key or focus change of a widget being taken down reaches it.
    std::unique_ptr<WindowKeys> keys_;
};

}  // namespace quill
