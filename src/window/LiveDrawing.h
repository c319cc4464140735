#pragma once
// View > Live: every change that a run reads makes the picture white and draws it again,
// step by step. Changes arrive through the widget binding (values, typing committed), the
// undo wiring (Undo, Redo and every step a menu command records) and the picture (a path
// drawn, an endpoint set); the core's LiveWatch says whether a run reads what changed.
// A change during a run stops it after its step and the latest values are drawn: changes
// in between are not queued. The frame batch holds Live until it ends.
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "studio/LiveDrawing.h"
#include "window/WidgetBinding.h"

namespace quill {

class ImageView;
class Studio;
class UndoWiring;

class LiveDrawing : public QObject, private WidgetBinding::Listener {
    Q_OBJECT
public:
    LiveDrawing(Studio& studio, WidgetBinding& binding, UndoWiring& undo, ImageView& view);
    ~LiveDrawing() override;

    bool isOn() const;
    // Switched on, it draws the values of the moment; switched off, the values are saved.
    // Remembered in the settings file ("live" of [start]).
    void setOn(bool on);
    // The choice the settings file holds, once start-up has found it; on, it draws.
    void restore();
    // A live run of the values of the moment, whether Live is on or not (Randomise).
    void drawNow();
    // The window closes: while Live is on the values are saved, as a run from Draw saves them.
    void windowClosing();
    // Looks whether what a run reads has changed and, if so, draws the latest values.
    void look();
    // A live run waits to start or is drawing.
    bool busy() const { return pending_ || looping_ || timer_.isActive(); }
    // Told when a live picture is complete with the latest values, and when a change starts
    // another one in its place (the history keeps a picture left alone for a while).
    void setPictureHooks(std::function<void()> done, std::function<void()> replaced) {
        pictureDone_ = std::move(done);
        pictureReplaced_ = std::move(replaced);
    }
    // Live runs started so far.
    int runsStarted() const { return runsStarted_; }

signals:
    void switched(bool on);

private:
    void beforeUserChange(Control& c) override;
    void afterUserChange(Control& c) override;
    void afterRefresh(Control& c, QWidget* w) override;
    void connectFields();
    void request();
    void runLatest();
    void saveValues();

    Studio& studio_;
    WidgetBinding& binding_;
    LiveWatch watch_;
    QTimer timer_;
    std::string typing_;  // the field being typed into, until its typing is committed
    std::function<void()> pictureDone_, pictureReplaced_;
    bool pending_ = false;
    bool forced_ = false;   // drawNow: one run with Live off
    bool looping_ = false;  // runLatest is drawing
    bool closing_ = false;
    int runsStarted_ = 0;
};

}  // namespace quill
