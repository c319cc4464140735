/*
 * Turns the user's changes to the control panel into named undo steps and adds helpers around the
 * controls: tooltips, a red frame on number fields that do not parse, colour dialogs behind the
 * two swatches, and the path overlay over the picture. The binding's before and after hooks open
 * and close a step around each user change. A field's typing stays one step until editing finishes
 * or another step opens, and a slider drag or a right-button stroke on the picture is one step
 * from press to release. Every step is bracketed by stack_.begin and stack_.end, and openEdit_,
 * sliderOpen_ and mouseOpen_ record which kind of step is still open.
 */
#include "window/ControlAids.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSlider>
#include <algorithm>
#include <iterator>
#include <string_view>

#include "base/NumberText.h"
#include "engine/Canvas.h"
#include "studio/NumberFields.h"
#include "studio/Studio.h"
#include "window/ImageView.h"
#include "window/PathOverlay.h"
#include "window/Tooltips.h"
#include "window/WidgetBinding.h"

namespace quill {
namespace {

// The buttons whose work undo takes back: they change the path or the endpoint fields.
// Drawing, Clear and saving are not undone.
constexpr std::string_view kUndoableButtons[] = {
    "btnLoadPathFromFile",  "btnPathMakeHypotrochoid", "btnPathMakeCircle",
    "btnPathMakeLissajous", "btnMakePathEpitrochoid",  "btnResetPath",
    "btnResetRotate",
};

// How a user change is recorded: None makes no step, Field opens a step that stays open across the
// field's keystrokes, and Plain opens a step that the after hook closes.
enum class StepKind { None, Field, Plain };

// Tab switches are never recorded and every edit field is Field. A button is Plain only when it is
// listed in kUndoableButtons. Every other kind (bars, boxes, lists, radios) is Plain.
StepKind stepKind(const Control& c) {
    if (c.name() == "TabControl1") return StepKind::None;
    if (c.kind() == ControlKind::Edit) return StepKind::Field;
    if (c.kind() == ControlKind::Button)
        return std::find(std::begin(kUndoableButtons), std::end(kUndoableButtons), c.name()) !=
                       std::end(kUndoableButtons)
                   ? StepKind::Plain
                   : StepKind::None;
    return StepKind::Plain;
}

// Linear search through numberFieldNames(), fetched afresh on each call; it runs after every
// refresh of an edit field.
bool isNumberField(const std::string& name) {
    const auto names = numberFieldNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A short name of what a control sets, for "Undo ..." and "Redo ...": the caption, or the
// start of its tooltip.
std::string stepName(const Control& c) {
    QString tip = tooltipFor(QString::fromStdString(c.name()));
    // Cuts at the first colon, parenthesis or full stop, so "Steps (1 to 200): ..." gives "Steps".
    // With cut > 0 the whole tip is kept when no such sign occurs (-1) or the text starts with one
    // (0).
    const qsizetype cut = tip.indexOf(QRegularExpression(QStringLiteral("[:(.]")));
    if (cut > 0) tip = tip.left(cut).trimmed();
    // A control with no tooltip (an empty tip) falls back to its caption, then to its object name.
    if (!tip.isEmpty()) return tip.toStdString();
    return c.caption().empty() ? c.name() : c.caption();
}

// One row per swatch, start then end: the swatch label's object name, then the names of its red,
// green and blue bars. eventFilter and pickColour index this table by these positions.
const char* const kSwatches[2][4] = {
    {"labelStartColorSwatch", "tbStartMaxRed", "tbStartMaxGreen", "tbStartMaxBlue"},
    {"labelEndColorSwatch", "tbEndMaxRed", "tbEndMaxGreen", "tbEndMaxBlue"},
};

}  // namespace

ControlAids::ControlAids(Studio& studio, WidgetBinding& binding, QWidget& root, ImageView* view)
    : studio_(studio), binding_(binding), root_(root) {
    applyTooltips(root);
    // Only the swatch labels found under root get the click filter and the hand cursor; a missing
    // label is skipped.
    for (const auto& swatch : kSwatches)
        if (auto* label = root.findChild<QLabel*>(QString::fromLatin1(swatch[0]))) {
            label->installEventFilter(this);
            label->setCursor(Qt::PointingHandCursor);
        }
    // These hooks capture this, which is why the destructor clears them. afterRefresh only marks
    // edit fields listed as number fields.
    binding_.afterRefresh = [this](Control& c, QWidget* w) {
        if (c.kind() == ControlKind::Edit && isNumberField(c.name())) markField(c, w);
    };
    binding_.beforeUserChange = [this](Control& c) { before(c); };
    binding_.afterUserChange = [this](Control& c) { after(c); };
    for (Control* c : studio_.panel().controls()) {
        if (c->kind() != ControlKind::Edit) continue;
        // A field's step closes when its line edit finishes editing, but only if that field is the
        // open one. A late editingFinished from another field therefore cannot end a step it did
        // not open.
        if (auto* e = qobject_cast<QLineEdit*>(binding_.widgetFor(*c)))
            connect(e, &QLineEdit::editingFinished, this, [this, c] {
                if (openEdit_ == c) closeEdit();
            });
    }
    connectSliders();
    // Without a view there is no overlay and no picture handlers. overlay_ stays null, so the
    // other methods check it, while the picture handlers rely on it being set.
    if (view) {
        overlay_ = new PathOverlay(studio_, view);
        connectPicture(view);
    }
}

// The hooks' lambdas hold this; clearing them keeps the binding from calling into a destroyed
// object.
ControlAids::~ControlAids() {
    binding_.afterRefresh = nullptr;
    binding_.beforeUserChange = nullptr;
    binding_.afterUserChange = nullptr;
}

void ControlAids::markField(Control& c, QWidget* w) {
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e) return;
    // An empty reason means the text is a number under the host's decimal separator.
    const std::string why =
        numberFieldProblem(static_cast<EditField&>(c).text(), studio_.host().decimalSeparator());
    const QString tip = tooltipFor(QString::fromStdString(c.name()));
    if (why.empty()) {
        // A field that is not marked (its property empty or never set) needs nothing. This early
        // return keeps every refresh of a valid field from resetting its style and tooltip.
        if (e->property(invalidProperty()).toString().isEmpty()) return;
        e->setStyleSheet(QString());
        e->setToolTip(tip);
        e->setProperty(invalidProperty(), QString());
    } else {
        // The reason goes first in the tooltip and is also stored in the invalidProperty()
        // property, which is how the next refresh knows the field is marked.
        e->setStyleSheet(
            QStringLiteral("QLineEdit { border: 2px solid rgb(215, 0, 0); "
                           "background: rgb(255, 236, 236); }"));
        e->setToolTip(QString::fromStdString(why) + QStringLiteral("\n") + tip);
        e->setProperty(invalidProperty(), QString::fromStdString(why));
    }
}

void ControlAids::before(Control& c) {
    switch (stepKind(c)) {
        case StepKind::None:
            return;
        case StepKind::Field:
            // Keystrokes in the field that is already open join its step.
            if (openEdit_ == &c) return;
            // Typing into a different field first closes the previous field's step, so each field
            // is its own step.
            closeEdit();
            stack_.begin(studio_);
            openEdit_ = &c;
            return;
        case StepKind::Plain:
            // A plain change also ends any field being typed into, so that typing stays a separate
            // step before this one.
            closeEdit();
            stack_.begin(studio_);
            return;
    }
}

void ControlAids::after(Control& c) {
    // The run button makes no step (StepKind None), so this check comes before the step test.
    if (c.name() == "btnByParameters") showRefusedField();
    // Field steps are closed by closeEdit, not here, and None opened nothing.
    if (stepKind(c) != StepKind::Plain) return;
    stack_.end(studio_, stepName(c));
    emit undoChanged();
    if (overlay_) overlay_->update();
}

// A run refused for an endpoint field that is not a number: the Points tab comes up with
// the marked field focused, so the user sees which one the message meant.
void ControlAids::showRefusedField() {
    const char sep = studio_.host().decimalSeparator();
    // Relies on the order of numberFieldNames(): its first eight entries are the endpoint fields.
    constexpr int kEndpointFields = 8;  // the first names of numberFieldNames()
    const auto names = numberFieldNames();
    for (int i = 0; i < kEndpointFields; ++i) {
        const EditField& field = studio_.panel().edit(names[static_cast<std::size_t>(i)]);
        // Only the first field whose text fails is shown; if all of them parse, nothing changes.
        if (numberFieldProblem(field.text(), sep).empty()) continue;
        ListControl& tabs = studio_.panel().list("TabControl1");
        // Index 3 is the tab brought up. The studio's tab handler is called explicitly, inside
        // guarded, and only when the tab actually changes.
        if (tabs.itemIndex() != 3) {
            tabs.choose(3);
            studio_.guarded([this] { studio_.TabControl1Change(); });
        }
        if (QWidget* w = binding_.widgetFor(field)) w->setFocus();
        return;
    }
}

void ControlAids::closeEdit() {
    if (!openEdit_) return;
    const std::string what = stepName(*openEdit_);
    // Cleared before the step ends, so a closeEdit reached again from undoChanged's receivers
    // finds nothing open and cannot end the step twice.
    openEdit_ = nullptr;
    stack_.end(studio_, what);
    emit undoChanged();
    if (overlay_) overlay_->update();
}

void ControlAids::connectSliders() {
    // Only track bars whose widget is a QSlider get press and release handlers.
    for (Control* c : studio_.panel().controls()) {
        if (c->kind() != ControlKind::TrackBar) continue;
        auto* slider = qobject_cast<QSlider*>(binding_.widgetFor(*c));
        if (!slider) continue;
        // A drag is one step, however many positions it passes.
        connect(slider, &QSlider::sliderPressed, this, [this] {
            // sliderOpen_ is shared by all sliders, so a second press while a drag is open adds
            // nothing.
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

// Connected before the window's own picture handlers, so a step opens before the studio
// handles the press; it closes once the release has been handled (queued).
void ControlAids::connectPicture(ImageView* view) {
    connect(view, &ImageView::pressed, this, [this](MouseButtons held) {
        // Only right-button presses open a step, and mouseOpen_ stops a second press from opening
        // another step before the release.
        if (!held.right || mouseOpen_) return;
        closeEdit();
        stack_.begin(studio_);
        mouseOpen_ = true;
        // The overlay is used unchecked here; this function only runs when the constructor made
        // one.
        overlay_->strokePressed(true);
    });
    connect(view, &ImageView::moved, this, [this] { overlay_->strokeMoved(); });
    connect(view, &ImageView::released, this, [this] { overlay_->strokeReleased(); });
    connect(
        view, &ImageView::released, this,
        [this] {
            // Queued, so this runs after the studio's direct release handlers have written the
            // path or endpoint, and that work lands inside the step.
            if (!mouseOpen_) return;
            mouseOpen_ = false;
            // The step is named by the mode: a freehand drag when rbSetBezier is ticked, otherwise
            // an endpoint click.
            const bool freehand = studio_.panel().radio("rbSetBezier").checked();
            stack_.end(studio_, freehand ? "Freehand path" : "Endpoint");
            emit undoChanged();
        },
        Qt::QueuedConnection);
    // After the studio has written the endpoint: flash the one that was set.
    connect(
        view, &ImageView::contextRequested, this,
        [this] {
            ControlPanel& p = studio_.panel();
            // Freehand mode sets no endpoint, so nothing flashes.
            if (p.radio("rbSetBezier").checked()) return;
            // Any mode other than path endpoints is taken as rotation endpoints.
            const bool path = p.radio("rbSetPath").checked();
            // The picker has moved on to the other end; the one just set is the unticked one.
            const bool wasStart = !p.radio(path ? "rbPathStart" : "rbRotateStart").checked();
            const char* x =
                path ? (wasStart ? "eXstart" : "eXend") : (wasStart ? "editRotateXStart" : "editRotateXEnd");
            const char* y =
                path ? (wasStart ? "eYstart" : "eYend") : (wasStart ? "editRotateYStart" : "editRotateYEnd");
            const char sep = studio_.host().decimalSeparator();
            const auto vx = parseNumber(p.edit(x).text(), sep);
            const auto vy = parseNumber(p.edit(y).text(), sep);
            // If either field fails to parse there is no point to show.
            if (!vx || !vy) return;
            const QString label =
                QString::fromLatin1(path ? "Path " : "Rotate ") + QString::fromLatin1(wasStart ? "A" : "B");
            overlay_->flash(overlay_->toView(*vx, *vy), label);
        },
        Qt::QueuedConnection);
}

bool ControlAids::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on one of the two swatch labels opens the dialog, and that event
    // is consumed.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QString name = watched->objectName();
        if (name == QLatin1String(kSwatches[0][0])) {
            pickColour(QStringLiteral("start"));
            return true;
        }
        if (name == QLatin1String(kSwatches[1][0])) {
            // pickColour tests only for "start", so any other text, here "End", picks the end
            // swatch.
            pickColour(QStringLiteral("End"));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ControlAids::pickColour(const QString& which) {
    // Row 0 for "start", row 1 for anything else.
    const auto& names = kSwatches[which == QLatin1String("start") ? 0 : 1];
    ControlPanel& p = studio_.panel();
    // The bars' positions are taken as 0 to 255 channel values, so the dialog opens on the current
    // colour.
    const QColor initial(p.trackBar(names[1]).position(), p.trackBar(names[2]).position(),
                         p.trackBar(names[3]).position());
    QColorDialog dialog(initial, &root_);
    dialog.setObjectName(QStringLiteral("swatchColorDialog"));
    dialog.setWindowTitle(which == QLatin1String("start") ? QStringLiteral("Start colour")
                                                          : QStringLiteral("End colour"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Cancel or an invalid colour leaves the bars alone and records no step.
    if (dialog.exec() != QDialog::Accepted) return;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return;
    // Through the panel, so the bars' handlers run: labels, swatch, and the window follows.
    recordStep(dialog.windowTitle(), [&] {
        p.trackBar(names[1]).setPosition(chosen.red());
        p.trackBar(names[2]).setPosition(chosen.green());
        p.trackBar(names[3]).setPosition(chosen.blue());
    });
}

bool ControlAids::recordStep(const QString& what, const std::function<void()>& change) {
    // Closes any open field first, so its typing stays its own step.
    closeEdit();
    stack_.begin(studio_);
    // guarded reports whether the change succeeded. The step is ended either way, so begin and end
    // always pair.
    const bool done = studio_.guarded(change);
    stack_.end(studio_, what.toStdString());
    emit undoChanged();
    if (overlay_) overlay_->update();
    return done;
}

void ControlAids::undo() {
    // Ending the open field's step first means undo takes back the typing in progress rather than
    // an older step.
    closeEdit();
    // Only a step actually undone leads to the size check and undoChanged.
    if (stack_.undo(studio_)) afterUndoOrRedo();
}

void ControlAids::redo() {
    closeEdit();
    if (stack_.redo(studio_)) afterUndoOrRedo();
}

// A size taken back or done again is a size change: a fresh white picture of that size.
void ControlAids::afterUndoOrRedo() {
    const Bitmap& shown = studio_.canvas().bitmap;
    // The size lists hold indexes, which Canvas turns into pixels for comparison with the shown
    // bitmap.
    const int w = Canvas::widthForIndex(studio_.panel().list("cbImageWidth").itemIndex());
    const int h = Canvas::heightForIndex(studio_.panel().list("cbImageHeight").itemIndex());
    // When the restored size differs from the picture's, Clear runs so the picture becomes a fresh
    // white one of that size. Otherwise the drawing stays.
    if (w != shown.width || h != shown.height) studio_.guarded([this] { studio_.btnClearClick(); });
    emit undoChanged();
    if (overlay_) overlay_->update();
}

}  // namespace quill
