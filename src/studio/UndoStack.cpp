/*
 * Keeps undo and redo steps by taking a snapshot of the panel's setting-carrying controls, the
 * current path's points and the style name at the outermost begin(), then comparing it with a
 * fresh snapshot at the matching end(). A step holds only the controls whose state changed, each
 * with its earlier and later ControlState, and holds the path only when it differs. undo() and
 * redo() move a step between the two stacks and apply one side of it, then refresh the panel
 * values that depend on the controls. Every begin() needs its end(), and undo and redo are refused
 * while a pair is open.
 */
#include "studio/UndoStack.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "geometry/Curve.h"
#include "studio/Studio.h"

namespace quill {
namespace {

// Changes that no step takes back: the tab shown, the status line, the run's own captions
// and counters.
bool undoable(const Control& c) {
    // Controls are matched by name, so a control listed here is left out whatever its kind.
    static constexpr AnyControlName kSkipped[] = {TabControl1, StatusBar1, panelAnimationNE};
    for (AnyControlName skipped : kSkipped)
        if (c.name() == skipped.view()) return false;
    return c.kind() != ControlKind::Button && c.kind() != ControlKind::ProgressBar;
}

// Fields that a kind does not use keep their defaults, so two states compare equal on what the
// kind carries plus visibility.
ControlState stateOf(const Control& c) {
    ControlState s;
    s.visible = c.visible();
    switch (c.kind()) {
        case ControlKind::TrackBar: {
            const auto& t = static_cast<const TrackBar&>(c);
            s.position = t.position();
            s.min = t.min();
            s.max = t.max();
            break;
        }
        case ControlKind::CheckBox:
            s.checked = static_cast<const CheckBox&>(c).checked();
            break;
        case ControlKind::RadioButton:
            s.checked = static_cast<const RadioButton&>(c).checked();
            break;
        case ControlKind::List: {
            const auto& l = static_cast<const ListControl&>(c);
            s.position = l.itemIndex();
            s.text = l.text();
            break;
        }
        case ControlKind::Edit:
            s.text = static_cast<const EditField&>(c).text();
            break;
        case ControlKind::Label:
        case ControlKind::Panel:
            s.text = c.caption();
            break;
        default:
            break;
    }
    return s;
}

void putTrackBar(TrackBar& t, const ControlState& s) {
    // The handler stays out: the state is put back as it was, not replayed.
    auto handler = std::move(t.onChange);
    t.onChange = nullptr;
    // Lowering the minimum first means the new maximum is never set below the old minimum: a range
    // 10..20 restored to 0..5 goes to 0..20, then 0..5, then the minimum is set to 0 again.
    t.setMin(std::min(t.min(), s.min));
    t.setMax(s.max);
    t.setMin(s.min);
    t.setPosition(s.position);
    t.onChange = std::move(handler);
}

void putControl(Control& c, const ControlState& s) {
    switch (c.kind()) {
        case ControlKind::TrackBar:
            putTrackBar(static_cast<TrackBar&>(c), s);
            break;
        case ControlKind::CheckBox:
            static_cast<CheckBox&>(c).setCheckedQuietly(s.checked);
            break;
        case ControlKind::RadioButton:
            static_cast<RadioButton&>(c).setChecked(s.checked);
            break;
        case ControlKind::List:
            static_cast<ListControl&>(c).restore(s.position, s.text);
            break;
        case ControlKind::Edit:
            static_cast<EditField&>(c).setText(s.text);
            break;
        case ControlKind::Label:
        case ControlKind::Panel:
            c.setCaption(s.text);
            break;
        default:
            break;
    }
    c.setVisible(s.visible);
}

// Only X and Y are compared, and paths of different lengths count as different.
bool samePath(const std::vector<kCoord>& a, const std::vector<kCoord>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const kCoord& p, const kCoord& q) { return p.X == q.X && p.Y == q.Y; });
}

}  // namespace

PanelState capturePanel(const Studio& studio) {
    PanelState state;
    for (const Control* c : studio.panel().controls())
        if (undoable(*c)) state.emplace(c->name(), stateOf(*c));
    return state;
}

void UndoStack::begin(const Studio& studio) {
    // Only the outermost begin() takes the snapshot; nested calls just raise the count.
    if (depth_++ > 0) return;
    openControls_ = capturePanel(studio);
    openPath_ = studio.CurrentPath().Points;
    openStyle_ = studio.currentStyle();
}

void UndoStack::end(const Studio& studio, const std::string& what) {
    // An end() with no open begin() does nothing; inner ends only count down.
    if (depth_ == 0 || --depth_ > 0) return;
    Step step;
    step.what = what;
    const PanelState now = capturePanel(studio);
    // The loop walks the opening snapshot, so a control missing at the end is skipped, and one
    // that appeared only at the end is not recorded.
    for (const auto& [name, before] : openControls_) {
        const auto it = now.find(name);
        if (it == now.end() || it->second == before) continue;
        step.before.controls.emplace(name, before);
        step.after.controls.emplace(name, it->second);
    }
    const std::vector<kCoord>& path = studio.CurrentPath().Points;
    if (!samePath(path, openPath_)) {
        step.before.path = openPath_;
        step.after.path = path;
    }
    // The style is stored on both sides even when unchanged, so applying either side always sets
    // the style name.
    step.before.style = openStyle_;
    step.after.style = studio.currentStyle();
    openControls_.clear();
    openPath_.clear();
    // A pair that changed nothing leaves both stacks as they were, redo included.
    if (step.before.controls.empty() && !step.before.path && step.before.style == step.after.style) return;
    undo_.push_back(std::move(step));
    // Past kMaxSteps the oldest step is dropped: the 201st push erases the front.
    if (undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
    // A new step makes the old redo history unreachable, so it is cleared.
    redo_.clear();
}

void UndoStack::apply(Studio& studio, const Side& side) {
    ControlPanel& panel = studio.panel();
    // Ticked radio buttons first: ticking one unticks its group, whose earlier states follow.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [name, state] : side.controls) {
            // A stored name with no control on the panel is skipped.
            Control* c = panel.find(name);
            if (!c) continue;
            const bool tickedRadio = c->kind() == ControlKind::RadioButton && state.checked;
            // Pass 0 puts only ticked radio buttons and pass 1 everything else, so each stored
            // control is put once.
            if ((pass == 0) == tickedRadio) putControl(*c, state);
        }
    // What depends on the values, as loading a style refreshes it.
    panel.UpdateSwatch("start");
    panel.UpdateSwatch("End");
    // The multipliers are read back from the lists' restored indexes.
    panel.stepColorMultiplier = panel.list(cbStepColorMultiplier).itemIndex();
    panel.thetaColorMultiplier = panel.list(cbThetaColorMultiplier).itemIndex();
    studio.setCurrentStyle(side.style);
    // The path is replaced only when the step changed it, and SetUpBezier is then called on the
    // new points.
    if (side.path) {
        studio.CurrentPath().Points = *side.path;
        studio.SetUpBezier();
    }
}

bool UndoStack::undo(Studio& studio) {
    const RunState& run = studio.runState();
    // Refused while a begin()/end() pair is open, so a step is never applied in the middle of one
    // being recorded.
    if (undo_.empty() || depth_ > 0 || run.running || run.frameBatch) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    // Undo applies the before side and moves the step to redo; redo mirrors this with the after
    // side.
    apply(studio, step.before);
    redo_.push_back(std::move(step));
    return true;
}

bool UndoStack::redo(Studio& studio) {
    const RunState& run = studio.runState();
    if (redo_.empty() || depth_ > 0 || run.running || run.frameBatch) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    apply(studio, step.after);
    undo_.push_back(std::move(step));
    return true;
}

// An open pair's snapshot and nesting count are left as they are.
void UndoStack::clear() {
    undo_.clear();
    redo_.clear();
}

}  // namespace quill
