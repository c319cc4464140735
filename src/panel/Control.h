#pragma once
// The controls of the window as plain objects: value, range, caption, visibility and the
// change-event rules every kind follows, whether the user or the program changes it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quill {

class ControlPanel;

enum class ControlKind { TrackBar, CheckBox, RadioButton, List, Edit, Label, Button, ProgressBar, Panel };

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Control {
public:
    Control(ControlPanel& panel, std::string name, ControlKind kind);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    const std::string& name() const { return name_; }
    ControlKind kind() const { return kind_; }

    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // A button's, check box's or radio button's caption; a label's or panel's text.
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);

protected:
    void changed();  // tells the panel's observer (the window) to refresh this control
    ControlPanel& panelRef() const { return panel_; }

private:
    ControlPanel& panel_;
    std::string name_;
    ControlKind kind_;
    bool visible_ = true;
    bool enabled_ = true;
    std::string caption_;
};

class TrackBar : public Control {
public:
    TrackBar(ControlPanel& panel, std::string name, int min, int max, int position);
    int min() const { return min_; }
    int max() const { return max_; }
    int position() const { return position_; }
    // Clamped into the range; the handler runs only when the position really changes.
    void setPosition(int p);
    // A minimum above the maximum (or the reverse) is ignored; otherwise the position is
    // clamped into the new range and the handler runs if it moved.
    void setMin(int m);
    void setMax(int m);
    void setRange(int min, int max);  // minimum first, then maximum
    // Runs the handler whatever the position (the label refresh after a load).
    void fireChange();
    std::function<void()> onChange;

private:
    void moveTo(int p);
    int min_, max_, position_;
};

class CheckBox : public Control {
public:
    CheckBox(ControlPanel& panel, std::string name, std::string caption, bool checked);
    bool checked() const { return checked_; }
    // The click handler runs only when the state changes.
    void setChecked(bool c);
    // Changes the state without running the handler (loading cbTransparent).
    void setCheckedQuietly(bool c);
    std::function<void()> onClick;

private:
    bool checked_;
};

class RadioButton : public Control {
public:
    RadioButton(ControlPanel& panel, std::string name, std::string caption, std::string group, bool checked);
    bool checked() const { return checked_; }
    const std::string& group() const { return group_; }
    // Ticking unticks the other buttons of the group; unticking touches nobody else.
    void setChecked(bool c);

private:
    friend class ControlPanel;
    void setCheckedAlone(bool c);
    std::string group_;
    bool checked_;
};

// A drop-down list (or the tab control): fixed entries, a selected position, a text.
class ListControl : public Control {
public:
    ListControl(ControlPanel& panel, std::string name, std::vector<std::string> items, int itemIndex,
                std::string text);
    const std::vector<std::string>& items() const { return items_; }
    int itemIndex() const { return itemIndex_; }
    const std::string& text() const { return text_; }
    // From the program: no handler. A position outside the list selects nothing, text "".
    void setItemIndex(int i);
    // A choice by the user: selects and runs the change handler.
    void choose(int i);
    // The user typed into the list: an entry of that exact text is selected, otherwise
    // nothing is; the change handler runs.
    void typeText(std::string t);
    // Puts back an earlier selection and text exactly (undo); no handler.
    void restore(int itemIndex, std::string text);
    std::function<void()> onChange;

private:
    std::vector<std::string> items_;
    int itemIndex_;
    std::string text_;
};

class EditField : public Control {
public:
    EditField(ControlPanel& panel, std::string name, std::string text);
    const std::string& text() const { return text_; }
    void setText(std::string t);  // no handler, ever

private:
    std::string text_;
};

// A label, or a panel that carries a caption and a colour (panelAnimationNE, the swatches).
class Label : public Control {
public:
    Label(ControlPanel& panel, std::string name, ControlKind kind, std::string caption);
    bool hasBackground() const { return hasBackground_; }
    Rgb background() const { return background_; }
    void setBackground(Rgb c);
    void clearBackground();  // back to the normal face colour
    bool hasTextColor() const { return hasTextColor_; }
    Rgb textColor() const { return textColor_; }
    void setTextColor(Rgb c);

private:
    bool hasBackground_ = false;
    Rgb background_{};
    bool hasTextColor_ = false;
    Rgb textColor_{};
};

class Button : public Control {
public:
    Button(ControlPanel& panel, std::string name, std::string caption);
};

class ProgressBar : public Control {
public:
    ProgressBar(ControlPanel& panel, std::string name, int max);
    int min() const { return 0; }
    int max() const { return max_; }
    int position() const { return position_; }
    void setMax(int m);
    void setPosition(int p);

private:
    int max_;
    int position_ = 0;
};

}  // namespace quill
