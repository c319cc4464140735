/*
 * Owns every control of the window and finds each by name. The constructor fills the inventory
 * before wiring handlers, because wiring looks controls up by name and throws on any not yet
 * added. adopt keeps each control in two places: owned in a name-keyed map for look-up, and as a
 * raw pointer in a vector that keeps creation order, which radioGroup walks. The typed look-ups go
 * through find and a dynamic_cast, so a missing name and a wrong kind both end in
 * std::logic_error.
 */
#include "panel/ControlPanel.h"

#include <stdexcept>

namespace quill {

ControlPanel::ControlPanel() {
    buildInventory(*this);
    wireHandlers(*this);
}

void ControlPanel::adopt(std::unique_ptr<Control> c) {
    Control* raw = c.get();
    // raw is taken before the move because c is empty afterwards. A duplicate name throws before
    // the pointer reaches order_, so order_ never lists a control the map refused.
    auto [it, inserted] = byName_.emplace(raw->name(), std::move(c));
    if (!inserted) throw std::logic_error("two controls named " + raw->name());
    order_.push_back(raw);
}

// Does nothing until setObserver installs a function.
void ControlPanel::notify(Control& c) {
    if (observer_) observer_(c);
}

Control* ControlPanel::find(std::string_view name) {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const Control* ControlPanel::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

namespace {
// Takes find's result directly; dynamic_cast of a null pointer gives null, so a missing name and a
// wrong kind throw the same error.
template <class T>
T& typed(Control* c, std::string_view name) {
    auto* t = dynamic_cast<T*>(c);
    if (!t) throw std::logic_error("no control of that kind named " + std::string(name));
    return *t;
}
}  // namespace

TrackBar& ControlPanel::trackBar(std::string_view n) {
    return typed<TrackBar>(find(n), n);
}
CheckBox& ControlPanel::checkBox(std::string_view n) {
    return typed<CheckBox>(find(n), n);
}
RadioButton& ControlPanel::radio(std::string_view n) {
    return typed<RadioButton>(find(n), n);
}
ListControl& ControlPanel::list(std::string_view n) {
    return typed<ListControl>(find(n), n);
}
EditField& ControlPanel::edit(std::string_view n) {
    return typed<EditField>(find(n), n);
}
Label& ControlPanel::label(std::string_view n) {
    return typed<Label>(find(n), n);
}
Button& ControlPanel::button(std::string_view n) {
    return typed<Button>(find(n), n);
}
ProgressBar& ControlPanel::progressBar(std::string_view n) {
    return typed<ProgressBar>(find(n), n);
}
const TrackBar& ControlPanel::trackBar(std::string_view n) const {
    // The const look-ups cast const away to reuse the non-const ones, which only read, and hand
    // back const references.
    return const_cast<ControlPanel*>(this)->trackBar(n);
}
const CheckBox& ControlPanel::checkBox(std::string_view n) const {
    return const_cast<ControlPanel*>(this)->checkBox(n);
}
const RadioButton& ControlPanel::radio(std::string_view n) const {
    return const_cast<ControlPanel*>(this)->radio(n);
}
const ListControl& ControlPanel::list(std::string_view n) const {
    return const_cast<ControlPanel*>(this)->list(n);
}
const EditField& ControlPanel::edit(std::string_view n) const {
    return const_cast<ControlPanel*>(this)->edit(n);
}
const Label& ControlPanel::label(std::string_view n) const {
    return const_cast<ControlPanel*>(this)->label(n);
}
const ProgressBar& ControlPanel::progressBar(std::string_view n) const {
    return const_cast<ControlPanel*>(this)->progressBar(n);
}

// Checks only that the name exists; the constant's kind is not compared with the control found.
Control& ControlPanel::control(AnyControlName name) {
    Control* c = find(name.view());
    if (!c) throw std::logic_error("no control named " + std::string(name.view()));
    return *c;
}

// Scans the whole inventory on every call, so members come back in creation order; an unknown
// group gives an empty vector.
std::vector<RadioButton*> ControlPanel::radioGroup(const std::string& group) {
    std::vector<RadioButton*> out;
    for (Control* c : order_)
        if (auto* r = dynamic_cast<RadioButton*>(c); r && r->group() == group) out.push_back(r);
    return out;
}

void RadioButton::setChecked(bool c) {
    // Defined here because it needs the panel's group look-up.
    if (c) {
        // Ticking first unticks every other member of the group, then ticks this one. Unticking
        // changes only this button, so a group can be left with none ticked.
        for (RadioButton* other : panelRef().radioGroup(group_))
            if (other != this) other->setCheckedAlone(false);
    }
    setCheckedAlone(c);
}

}  // namespace quill
