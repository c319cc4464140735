#pragma once
// Every setting-bearing control of the window, and the panels, buttons and bars the
// handlers touch, each found by the name the window gives it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "panel/Control.h"

namespace quill {

class ControlPanel {
public:
    // Builds the whole inventory at its design values and wires the panel's handlers.
    ControlPanel();
    ControlPanel(const ControlPanel&) = delete;
    ControlPanel& operator=(const ControlPanel&) = delete;

    // nullptr when no control has that name.
    Control* find(std::string_view name);
    const Control* find(std::string_view name) const;
    // Typed look-ups; a missing name or a control of another kind is a programming error
    // and throws std::logic_error.
    TrackBar& trackBar(std::string_view name);
    CheckBox& checkBox(std::string_view name);
    RadioButton& radio(std::string_view name);
    ListControl& list(std::string_view name);
    EditField& edit(std::string_view name);
    Label& label(std::string_view name);
    Button& button(std::string_view name);
    ProgressBar& progressBar(std::string_view name);
    const TrackBar& trackBar(std::string_view name) const;
    const CheckBox& checkBox(std::string_view name) const;
    const RadioButton& radio(std::string_view name) const;
    const ListControl& list(std::string_view name) const;
    const EditField& edit(std::string_view name) const;
    const Label& label(std::string_view name) const;
    const ProgressBar& progressBar(std::string_view name) const;

    // All controls in creation order.
    const std::vector<Control*>& controls() const { return order_; }

    // Told of every change of any control (the window uses it to refresh its widget).
    void setObserver(std::function<void(Control&)> observer) { observer_ = std::move(observer); }
    void notify(Control& c);

    // Used while building the inventory.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto owned = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *owned;
        adopt(std::move(owned));
        return ref;
    }

    // The radio buttons sharing a group name.
    std::vector<RadioButton*> radioGroup(const std::string& group);

    // The two colour multipliers that live beside the controls (0..20; -1 when none chosen).
    int stepColorMultiplier = 1;
    int thetaColorMultiplier = 1;

    // Separator for the general-format value labels (the locale's).
    char decimalSeparator() const { return decimalSeparator_; }
    void setDecimalSeparator(char c) { decimalSeparator_ = c; }

    // Shared routines of the wiring.
    void UpdateSwatch(const std::string& which);
    void SetTrackBars();
    void unTickStartEndCheckBoxes();

private:
    void adopt(std::unique_ptr<Control> c);
    std::map<std::string, std::unique_ptr<Control>, std::less<>> byName_;
    std::vector<Control*> order_;
    std::function<void(Control&)> observer_;
    char decimalSeparator_ = '.';
};

// Defined with the inventory and the wiring.
void buildInventory(ControlPanel& panel);
void wireHandlers(ControlPanel& panel);

}  // namespace quill
