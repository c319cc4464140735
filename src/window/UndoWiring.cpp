#include "window/UndoWiring.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/Canvas.h"
#include "studio/Studio.h"
#include "window/ControlTooltips.h"
#include "window/ImageView.h"

namespace quill {
namespace {

// The buttons whose work undo takes back: they change the path or the endpoint fields.
// Drawing, Clear and saving are not undone.
constexpr ButtonName kUndoableButtons[] = {
    btnLoadPathFromFile,  btnPathMakeHypotrochoid, btnPathMakeCircle,
    btnPathMakeLissajous, btnMakePathEpitrochoid,  btnResetPath,
    btnResetRotate,
};

enum class StepKind { None, Field, Plain };

StepKind stepKind(const Control& c) {
    if (c.name() == TabControl1.view()) return StepKind::None;
    if (c.kind() == ControlKind::Edit) return StepKind::Field;
    if (c.kind() == ControlKind::Button)
        return std::any_of(std::begin(kUndoableButtons), std::end(kUndoableButtons),
                           [&](ButtonName b) { return c.name() == b.view(); })
                   ? StepKind::Plain
                   : StepKind::None;
    return StepKind::Plain;
}

// A short name of what a control sets, for "Undo ..." and "Redo ...": the caption, or the
// start of its tooltip.
std::string stepName(const Control& c) {
    QString tip = tooltipFor(QString::fromStdString(c.name()));
    const qsizetype cut = tip.indexOf(QRegularExpression(QStringLiteral("[:(.]")));
    if (cut > 0) tip = tip.left(cut).trimmed();
    if (!tip.isEmpty()) return tip.toStdString();
    return c.caption().empty() ? c.name() : c.caption();
}

}  // namespace

UndoWiring::UndoWiring(Studio& studio, WidgetBinding& binding, ImageView* view)
    : studio_(studio), binding_(binding) {
    binding_.addListener(*this);
    for (Control* c : studio_.panel().controls()) {
        if (c->kind() != ControlKind::Edit) continue;
        if (auto* e = qobject_cast<QLineEdit*>(binding_.widgetFor(*c)))
            connect(e, &QLineEdit::editingFinished, this, [this, c] {
                if (openEdit_ == c) closeEdit();
            });
    }
    connectSliders();
    if (view) connectPicture(view);
}

UndoWiring::~UndoWiring() {
    binding_.removeListener(*this);
}

void UndoWiring::beforeUserChange(Control& c) {
    switch (stepKind(c)) {
        case StepKind::None:
            return;
        case StepKind::Field:
            if (openEdit_ == &c) return;
            closeEdit();
            stack_.begin(studio_);
            openEdit_ = &c;
            return;
        case StepKind::Plain:
            closeEdit();
            stack_.begin(studio_);
            return;
    }
}

void UndoWiring::afterUserChange(Control& c) {
    if (stepKind(c) != StepKind::Plain) return;
    stack_.end(studio_, stepName(c));
    emit undoChanged();
}

void UndoWiring::closeEdit() {
    if (!openEdit_) return;
    const std::string what = stepName(*openEdit_);
    openEdit_ = nullptr;
    stack_.end(studio_, what);
    emit undoChanged();
}

void UndoWiring::connectSliders() {
    for (Control* c : studio_.panel().controls()) {
        if (c->kind() != ControlKind::TrackBar) continue;
        auto* slider = qobject_cast<QSlider*>(binding_.widgetFor(*c));
        if (!slider) continue;
        // A drag is one step, however many positions it passes.
        connect(slider, &QSlider::sliderPressed, this, [this] {
            if (sliderOpen_) return;
            closeEdit();
            stack_.begin(studio_);
            sliderOpen_ = true;
        });
        connect(slider, &QSlider::sliderReleased, this, [this, c] {
            if (!sliderOpen_) return;
            sliderOpen_ = false;
            stack_.end(studio_, stepName(*c));
            emit undoChanged();
        });
    }
}

// A right-button press opens a step; it closes once the release has been handled (queued).
void UndoWiring::connectPicture(ImageView* view) {
    connect(view, &ImageView::pressed, this, [this](MouseButtons held) {
        if (!held.right || mouseOpen_) return;
        closeEdit();
        stack_.begin(studio_);
        mouseOpen_ = true;
    });
    connect(
        view, &ImageView::released, this,
        [this] {
            if (!mouseOpen_) return;
            mouseOpen_ = false;
            const bool freehand = studio_.panel().radio(rbSetBezier).checked();
            stack_.end(studio_, (freehand ? tr("Freehand path") : tr("Endpoint")).toStdString());
            emit undoChanged();
        },
        Qt::QueuedConnection);
}

bool UndoWiring::recordStep(const QString& what, const std::function<void()>& change) {
    closeEdit();
    stack_.begin(studio_);
    const bool done = studio_.guarded(change);
    stack_.end(studio_, what.toStdString());
    emit undoChanged();
    return done;
}

void UndoWiring::undo() {
    closeEdit();
    if (waitForLiveRun(&UndoWiring::undo)) return;
    if (stack_.undo(studio_)) afterUndoOrRedo();
}

void UndoWiring::redo() {
    closeEdit();
    if (waitForLiveRun(&UndoWiring::redo)) return;
    if (stack_.redo(studio_)) afterUndoOrRedo();
}

// With Live on, runs follow every change, so Undo must not wait for a user's pause: the run
// going on stops after its step, and the command runs then.
bool UndoWiring::waitForLiveRun(void (UndoWiring::*command)()) {
    RunState& run = studio_.runState();
    if (!studio_.live() || !run.running || run.frameBatch) return false;
    run.stopRequest = true;
    QTimer::singleShot(1, this, command);
    return true;
}

// A size taken back or done again is a size change: a fresh white picture of that size.
void UndoWiring::afterUndoOrRedo() {
    const Bitmap& shown = studio_.canvas().bitmap;
    const auto [w, h] = studio_.chosenPictureSize();
    if (w != shown.width || h != shown.height) studio_.guarded([this] { studio_.btnClearClick(); });
    emit undoChanged();
}

}  // namespace quill
