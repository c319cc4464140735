#include "window/LiveDrawing.h"

#include <QLineEdit>

#include "settings/WindowOptions.h"
#include "studio/Studio.h"
#include "window/ImageView.h"
#include "window/UndoWiring.h"

namespace quill {
namespace {

constexpr const char* kLiveKey = "live";
// While a run or the frame batch holds the window, the next look for a start is this far off.
constexpr int kRetryMs = 5;

}  // namespace

LiveDrawing::LiveDrawing(Studio& studio, WidgetBinding& binding, UndoWiring& undo, ImageView& view)
    : studio_(studio), binding_(binding) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &LiveDrawing::runLatest);
    binding_.addListener(*this);
    connectFields();
    // Undo and Redo (a path among what they bring back), and every step a command records.
    connect(&undo, &UndoWiring::undoChanged, this, &LiveDrawing::look);
    // After the studio's own handlers (connected later): a stroke's path is smoothed on release.
    connect(&view, &ImageView::released, this, &LiveDrawing::look, Qt::QueuedConnection);
    connect(&view, &ImageView::contextRequested, this, &LiveDrawing::look, Qt::QueuedConnection);
}

LiveDrawing::~LiveDrawing() {
    binding_.removeListener(*this);
}

bool LiveDrawing::isOn() const {
    return studio_.live();
}

void LiveDrawing::setOn(bool on) {
    if (on == isOn()) return;
    studio_.setLive(on);
    studio_.guarded([&] { WriteIniWindowOption(studio_.settingsFileForWriting(), kLiveKey, on); });
    emit switched(on);
    if (on) {
        watch_.forget();
        look();
    } else {
        pending_ = false;
        saveValues();
    }
}

void LiveDrawing::restore() {
    const bool on = ReadIniWindowOption(studio_.settingsPath(), kLiveKey, false);
    studio_.setLive(on);
    emit switched(on);
    watch_.forget();
    look();
}

void LiveDrawing::drawNow() {
    forced_ = true;
    watch_.changed(studio_, typing_);
    request();
}

void LiveDrawing::windowClosing() {
    closing_ = true;
    pending_ = false;
    timer_.stop();
    if (isOn()) saveValues();
}

void LiveDrawing::saveValues() {
    studio_.guarded([this] { studio_.saveCurrentSettings(); });
}

void LiveDrawing::look() {
    if (!isOn() || closing_) return;
    if (watch_.changed(studio_, typing_)) request();
}

void LiveDrawing::request() {
    pending_ = true;
    if (pictureReplaced_) pictureReplaced_();
    RunState& run = studio_.runState();
    // The run going on draws values that are no longer the latest.
    if (run.running && !run.frameBatch) run.stopRequest = true;
    if (!looping_) timer_.start(0);
}

void LiveDrawing::runLatest() {
    if (looping_ || closing_) return;
    const RunState& run = studio_.runState();
    if (run.running || run.frameBatch) {
        // A run started from Draw ends after its step; the frame batch holds Live until it ends.
        if (pending_) timer_.start(kRetryMs);
        return;
    }
    looping_ = true;
    bool drew = false;
    // Changes made during a run leave one request, whatever their number: the latest values.
    while (pending_ && (isOn() || forced_) && !closing_) {
        pending_ = false;
        forced_ = false;
        const std::string problem = liveRunProblem(studio_);
        if (!problem.empty()) {
            studio_.panel().label(StatusBar1).setCaption(problem);
            break;
        }
        studio_.guarded([this, &drew] {
            drew = studio_.liveRun();
            runsStarted_ += drew ? 1 : 0;
        });
    }
    looping_ = false;
    // A run that no later change stopped shows the latest values.
    if (drew && !pending_ && !closing_ && pictureDone_) pictureDone_();
}

void LiveDrawing::beforeUserChange(Control& c) {
    // A keystroke: the field's text counts once the typing is committed.
    if (c.kind() == ControlKind::Edit) typing_ = c.name();
}

void LiveDrawing::afterUserChange(Control& c) {
    if (c.kind() != ControlKind::Edit) look();
}

void LiveDrawing::afterRefresh(Control& c, QWidget*) {
    if (isOn() && isLiveRunControl(c.name())) look();
}

void LiveDrawing::connectFields() {
    for (const AnyControlName& name : liveRunControls()) {
        if (name.kind() != ControlKind::Edit) continue;
        auto* field = qobject_cast<QLineEdit*>(binding_.widgetFor(*studio_.panel().find(name.view())));
        if (!field) continue;
        connect(field, &QLineEdit::editingFinished, this, [this] {
            typing_.clear();
            look();
        });
    }
}

}  // namespace quill
