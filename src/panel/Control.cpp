/*
 * Implements the panel's controls as plain state holders. Each setter compares with the current
 * value and returns with no effect when nothing changes. Otherwise it stores the value and calls
 * changed(), which hands the control to its ControlPanel's notify. User-side actions (setPosition,
 * setChecked, choose, typeText) also run the control's handler, if set, after that notify.
 * Program-side setters (setCheckedQuietly, setItemIndex, restore, setText, setCheckedAlone) only
 * notify.
 */
#include "panel/Control.h"

#include <algorithm>

#include "panel/ControlPanel.h"

namespace quill {

Control::Control(ControlPanel& panel, std::string name, ControlKind kind)
    : panel_(panel), name_(std::move(name)), kind_(kind) {}

void Control::setVisible(bool v) {
    // The early return keeps repeated identical calls from notifying the panel.
    if (visible_ == v) return;
    visible_ = v;
    changed();
}

void Control::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    changed();
}

void Control::setCaption(std::string c) {
    if (caption_ == c) return;
    caption_ = std::move(c);
    changed();
}

void Control::changed() {
    panel_.notify(*this);
}

TrackBar::TrackBar(ControlPanel& panel, std::string name, int min, int max, int position)
    : Control(panel, std::move(name), ControlKind::TrackBar),
      min_(min),
      max_(max),
      position_(std::clamp(position, min, max)) {}

void TrackBar::moveTo(int p) {
    // Clamping before the comparison makes an out-of-range request a no-op when it clamps to the
    // current value: on 0..10 at 10, moveTo(15) does nothing.
    p = std::clamp(p, min_, max_);
    if (p == position_) return;
    position_ = p;
    changed();
    // The handler runs after the panel is notified, so it reads the new position.
    if (onChange) onChange();
}

void TrackBar::setPosition(int p) {
    moveTo(p);
}

void TrackBar::setMin(int m) {
    if (m > max_) return;
    min_ = m;
    // The range change notifies first, then moveTo re-clamps: on 0..10 at 2, setMin(5) notifies,
    // then moves to 5, notifies again and runs the handler.
    changed();
    moveTo(position_);
}

void TrackBar::setMax(int m) {
    if (m < min_) return;
    max_ = m;
    changed();
    moveTo(position_);
}

void TrackBar::setRange(int min, int max) {
    // Each bound is checked against the old other bound: on 0..10, setRange(20, 30) skips
    // setMin(20) since 20 > 10 and ends at 0..30.
    setMin(min);
    setMax(max);
}

void TrackBar::fireChange() {
    // This neither notifies the panel nor checks the position.
    if (onChange) onChange();
}

CheckBox::CheckBox(ControlPanel& panel, std::string name, std::string caption, bool checked)
    : Control(panel, std::move(name), ControlKind::CheckBox), checked_(checked) {
    // A non-empty caption goes through setCaption and so notifies the panel during construction;
    // an empty one does not, since caption_ starts empty.
    setCaption(std::move(caption));
}

void CheckBox::setChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    changed();
    if (onClick) onClick();
}

void CheckBox::setCheckedQuietly(bool c) {
    if (c == checked_) return;
    checked_ = c;
    changed();
}

RadioButton::RadioButton(ControlPanel& panel, std::string name, std::string caption, std::string group,
                         bool checked)
    : Control(panel, std::move(name), ControlKind::RadioButton), group_(std::move(group)), checked_(checked) {
    setCaption(std::move(caption));
}

// Only this button changes, and no handler runs; being private, it is reachable only from the
// friend ControlPanel.
void RadioButton::setCheckedAlone(bool c) {
    if (c == checked_) return;
    checked_ = c;
    changed();
}

ListControl::ListControl(ControlPanel& panel, std::string name, std::vector<std::string> items, int itemIndex,
                         std::string text)
    : Control(panel, std::move(name), ControlKind::List),
      items_(std::move(items)),
      itemIndex_(-1),
      text_(std::move(text)) {
    // A start index outside the list keeps -1 and the given text; an index inside it replaces the
    // text with that entry.
    if (itemIndex >= 0 && itemIndex < static_cast<int>(items_.size())) {
        itemIndex_ = itemIndex;
        text_ = items_[static_cast<std::size_t>(itemIndex)];
    }
}

void ListControl::setItemIndex(int i) {
    if (i < 0 || i >= static_cast<int>(items_.size())) {
        if (itemIndex_ == -1 && text_.empty()) return;
        itemIndex_ = -1;
        text_.clear();
    } else {
        // The same index still rewrites the text and notifies when the text differs from the
        // entry, for example after typeText.
        if (itemIndex_ == i && text_ == items_[static_cast<std::size_t>(i)]) return;
        itemIndex_ = i;
        text_ = items_[static_cast<std::size_t>(i)];
    }
    changed();
}

void ListControl::choose(int i) {
    setItemIndex(i);
    // The handler runs even when the selection did not change.
    if (onChange) onChange();
}

void ListControl::typeText(std::string t) {
    // The match is exact and case-sensitive; with duplicate entries the first is selected. Notify
    // and the handler always run, even for the same text.
    auto it = std::find(items_.begin(), items_.end(), t);
    itemIndex_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    text_ = std::move(t);
    changed();
    if (onChange) onChange();
}

void ListControl::restore(int itemIndex, std::string text) {
    // -1 is kept as no selection; any other out-of-range index becomes -1, while the text is kept
    // as given.
    if (itemIndex < -1 || itemIndex >= static_cast<int>(items_.size())) itemIndex = -1;
    if (itemIndex_ == itemIndex && text_ == text) return;
    itemIndex_ = itemIndex;
    text_ = std::move(text);
    changed();
}

EditField::EditField(ControlPanel& panel, std::string name, std::string text)
    : Control(panel, std::move(name), ControlKind::Edit), text_(std::move(text)) {}

void EditField::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    changed();
}

Label::Label(ControlPanel& panel, std::string name, ControlKind kind, std::string caption)
    : Control(panel, std::move(name), kind) {
    setCaption(std::move(caption));
}

void Label::setBackground(Rgb c) {
    // The first call always notifies, even with the default colour, because hasBackground_
    // changes.
    if (hasBackground_ && background_ == c) return;
    hasBackground_ = true;
    background_ = c;
    changed();
}

void Label::clearBackground() {
    if (!hasBackground_) return;
    hasBackground_ = false;
    changed();
}

void Label::setTextColor(Rgb c) {
    if (hasTextColor_ && textColor_ == c) return;
    hasTextColor_ = true;
    textColor_ = c;
    changed();
}

Button::Button(ControlPanel& panel, std::string name, std::string caption)
    : Control(panel, std::move(name), ControlKind::Button) {
    setCaption(std::move(caption));
}

ProgressBar::ProgressBar(ControlPanel& panel, std::string name, int max)
    : Control(panel, std::move(name), ControlKind::ProgressBar), max_(max) {}

void ProgressBar::setMax(int m) {
    if (m == max_) return;
    max_ = m;
    // With a negative maximum the upper bound becomes 0, which keeps std::clamp's low bound at or
    // below its high: max -5 leaves the position at 0.
    position_ = std::clamp(position_, 0, std::max(0, max_));
    changed();
}

void ProgressBar::setPosition(int p) {
    // Positions are limited to 0..max(0, max_): with max 100, setPosition(150) stores 100.
    p = std::clamp(p, 0, std::max(0, max_));
    if (p == position_) return;
    position_ = p;
    changed();
}

}  // namespace quill
