#pragma once
// The program's one window: the picture, the control column with its tabs and the action
// panel, the progress bar and the status line. It owns the Studio, builds a widget for
// every control of the panel (named after it) and binds the two.
#include <QWidget>
#include <memory>

namespace quill {

class ControlAids;
class ImageView;
class QtHost;
class Studio;
class TabRows;
class WidgetBinding;

class TForm1 : public QWidget {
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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildBlocks();
    void buildColumn(QWidget* panel3);
    void connectPicture();

    std::unique_ptr<Studio> studio_;
    ImageView* image_ = nullptr;
    TabRows* tabs_ = nullptr;
    std::unique_ptr<WidgetBinding> binding_;
    // Last, so it goes first: no signal reaches it once the studio is gone.
    std::unique_ptr<ControlAids> aids_;
};

}  // namespace quill
