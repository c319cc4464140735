// Controls changed by name, as the user changes them in the window.
#include "panel/ControlText.h"
#include "settings/SettingNames.h"
#include "studio/Studio.h"

namespace quill {
namespace {

struct AfterChange {
    AnyControlName control;
    void (Studio::*handler)();
};

// The window's handlers that run when the user (not the program) changes these controls.
constexpr AfterChange kAfterUserChange[] = {
    {TabControl1, &Studio::TabControl1Change},
    {comboStyleSelector, &Studio::comboStyleSelectorChange},
    {comboPathSelecter, &Studio::comboPathSelecterChange},
    {cbTransparent, &Studio::cbTransparentClick},
    {cbWhite, &Studio::cbWhiteClick},
};

}  // namespace

void Studio::afterUserChange(const Control& c) {
    for (const AfterChange& a : kAfterUserChange)
        if (c.name() == a.control.view()) (this->*a.handler)();
}

Control& Studio::setControlFromText(std::string_view name, std::string_view value) {
    Control* c = findSetting(panel_, name);
    if (!c) {
        std::string text = "unknown setting '" + std::string(name) + "'";
        const auto close = closestSettingNames(panel_, name);
        for (std::size_t i = 0; i < close.size(); ++i)
            text += (i == 0 ? "; did you mean " : i + 1 == close.size() ? " or " : ", ") + close[i];
        if (!close.empty()) text += "?";
        throw SettingError(text);
    }
    setFromText(*c, value);
    afterUserChange(*c);
    return *c;
}

}  // namespace quill
