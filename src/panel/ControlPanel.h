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
#include "panel/ControlNames.h"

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
    // Typed look-ups by a name known only at run time (a settings key's control, a recipe's
    // range, a name the user typed); a missing name or a control of another kind is a
    // programming error and throws std::logic_error.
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

    // Look-ups by a name constant (panel/ControlNames.h): the kind is checked when the
    // program is built, and a test resolves every constant.
    TrackBar& trackBar(TrackBarName name) { return trackBar(name.view()); }
    CheckBox& checkBox(CheckBoxName name) { return checkBox(name.view()); }
    RadioButton& radio(RadioButtonName name) { return radio(name.view()); }
    ListControl& list(ListName name) { return list(name.view()); }
    EditField& edit(EditName name) { return edit(name.view()); }
    Label& label(LabelName name) { return label(name.view()); }
    Label& label(PanelName name) { return label(name.view()); }
    Button& button(ButtonName name) { return button(name.view()); }
    ProgressBar& progressBar(ProgressBarName name) { return progressBar(name.view()); }
    const TrackBar& trackBar(TrackBarName name) const { return trackBar(name.view()); }
    const CheckBox& checkBox(CheckBoxName name) const { return checkBox(name.view()); }
    const RadioButton& radio(RadioButtonName name) const { return radio(name.view()); }
    const ListControl& list(ListName name) const { return list(name.view()); }
    const EditField& edit(EditName name) const { return edit(name.view()); }
    const Label& label(LabelName name) const { return label(name.view()); }
    const Label& label(PanelName name) const { return label(name.view()); }
    const ProgressBar& progressBar(ProgressBarName name) const { return progressBar(name.view()); }
    // A control of any kind, for what every kind has (visibility, enabled state, caption).
    Control& control(AnyControlName name);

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

    // Shared routines of the wiring (ControlWiring.cpp).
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

// Every control at its design value (Inventory.cpp), and the handlers the controls give
// each other (ControlWiring.cpp).
void buildInventory(ControlPanel& panel);
void wireHandlers(ControlPanel& panel);

}  // namespace quill
