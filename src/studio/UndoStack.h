#pragma once
// Undo and redo of what the user changes: each step keeps the exact earlier and later state
// of every control it touched, the path when it changed, and the style name. Putting a state
// back sets the values themselves, never through the handlers (a lock box would copy start
// onto end, the start grain would overwrite the end grain, a style switch changes ranges).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "geometry/Coord.h"

namespace quill {

class Studio;

// What undo keeps of one control: the fields that apply to its kind.
struct ControlState {
    int position = 0, min = 0, max = 0;  // track bar; list: position is the item index
    bool checked = false;                // check box, radio button
    std::string text;                    // list, edit field; label: its caption
    bool visible = true;
    friend bool operator==(const ControlState&, const ControlState&) = default;
};

using PanelState = std::map<std::string, ControlState, std::less<>>;

// Every control that carries a setting or shows one (bars, boxes, radio buttons, lists,
// fields, value labels, panels), without the tab choice, the status line, buttons and
// progress bars.
PanelState capturePanel(const Studio& studio);

class UndoStack {
public:
    // A step is everything between begin() and end(); nested pairs make one step (a
    // handler that runs others). end() records the step only when something changed.
    void begin(const Studio& studio);
    void end(const Studio& studio, const std::string& what);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The name of the step that Undo or Redo would take back or do again.
    std::string undoText() const { return canUndo() ? undo_.back().what : std::string(); }
    std::string redoText() const { return canRedo() ? redo_.back().what : std::string(); }
    // Nothing happens during a run or a frame batch, or with nothing to undo or redo.
    bool undo(Studio& studio);
    bool redo(Studio& studio);
    void clear();

    static constexpr std::size_t kMaxSteps = 200;

private:
    struct Side {
        PanelState controls;
        std::optional<std::vector<kCoord>> path;
        std::string style;
    };
    struct Step {
        std::string what;
        Side before, after;
    };
    static void apply(Studio& studio, const Side& side);

    std::vector<Step> undo_, redo_;
    int depth_ = 0;
    PanelState openControls_;
    std::vector<kCoord> openPath_;
    std::string openStyle_;
};

}  // namespace quill
