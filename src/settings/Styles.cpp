#include "settings/Styles.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "base/Errors.h"
#include "settings/SettingsFile.h"
#include "panel/ControlPanel.h"

namespace quill {
namespace {

constexpr int kEllipses = 4;

void showAll(ControlPanel& panel, std::initializer_list<const char*> names, bool visible) {
    for (const char* name : names) panel.find(name)->setVisible(visible);
}

void showDelta(ControlPanel& panel, bool visible) {
    showAll(panel, {"tbLissaDelta", "labelLissaDelta"}, visible);
}

void setCommonRanges(ControlPanel& panel) {
    panel.trackBar("tbStartIota").setRange(-540, 540);
    panel.trackBar("tbEndIota").setRange(-540, 540);
    panel.trackBar("tbSteps").setMax(200);
}

}  // namespace

const std::array<StyleEntry, 8>& styleList() {
    static const std::array<StyleEntry, 8> kStyles = {{
        {"Sine Wobble", "sine"},
        {"Tan Thing", "tan"},
        {"Line", "line"},
        {"Circles", "circles"},
        {"Ellipses", "ellipses"},
        {"Lissajous", "lissajous"},
        {"Test", "test"},
        {"vondu1383", "vondu1383"},
    }};
    return kStyles;
}

int styleIndex(const std::string& internalName) {
    const auto& styles = styleList();
    for (std::size_t i = 0; i < styles.size(); ++i)
        if (internalName == styles[i].internal) return static_cast<int>(i);
    return -1;
}

std::string knownStyleName(const std::string& name) {
    for (const StyleEntry& style : styleList()) {
        const std::string internal = style.internal;
        if (internal.size() == name.size() &&
            std::equal(name.begin(), name.end(), internal.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return internal;
    }
    return name;
}

void procDisplayPathStuff(ControlPanel& panel) {
    showAll(panel, {"Panel8", "rbSetPath"}, true);
}

void IsRockerVisible(ControlPanel& panel, int position) {
    showAll(panel,
            {"tbRockerAmountStart", "tbRockerAmountEnd", "labelRockerAmountStart", "labelRockerAmountEnd",
             "labelRockerAmountStartLabel", "labelRockerAmountEndLabel", "labelRockerLabel"},
            true);
    panel.trackBar("tbRockerAmountStart").fireChange();
    panel.trackBar("tbRockerAmountEnd").fireChange();
    showAll(panel, {"tbRocks", "labelRocks", "labelRocksLabel"}, true);
    panel.trackBar("tbRocks").fireChange();
    if (position == kEllipses) showDelta(panel, false);
}

void StyleChanger(ControlPanel& panel, const std::string& iniPath, std::string& currentStyle,
                  const std::string& name, const SettingsNotSaved& notSaved) {
    auto write = [&](const std::string& style, const std::function<void()>& writer) {
        if (!notSaved) return writer();
        try {
            writer();
        } catch (const WriteError& e) {
            notSaved(style, e);
        }
    };
    if (currentStyle != name) write(currentStyle, [&] { WriteIniFile(panel, iniPath, currentStyle); });
    currentStyle = name;
    // The range comes before the load, so a stored delta is clamped into this style's range.
    if (name == "lissajous")
        panel.trackBar("tbLissaDelta").setRange(1, 8);
    else
        panel.trackBar("tbLissaDelta").setRange(0, 20);
    setCommonRanges(panel);
    procDisplayPathStuff(panel);
    ReadIniFile(panel, iniPath, name);
    write(name, [&] { WriteIniCurrentStyle(iniPath, name); });
    const int position = panel.list("comboStyleSelector").itemIndex();
    if (position <= 2) {
        showAll(panel, {"comboEllipseWidth", "comboEllipseHeight"}, false);
        showDelta(panel, false);
    } else {
        showAll(panel, {"comboEllipseWidth", "comboEllipseHeight"}, true);
    }
    IsRockerVisible(panel, position);
}

void comboStyleSelectorChange(ControlPanel& panel, const std::string& iniPath, std::string& currentStyle,
                              const SettingsNotSaved& notSaved) {
    const int position = panel.list("comboStyleSelector").itemIndex();
    const auto& styles = styleList();
    if (position < 0 || position >= static_cast<int>(styles.size())) return;
    StyleChanger(panel, iniPath, currentStyle, styles[static_cast<std::size_t>(position)].internal, notSaved);
    // "Circles" draws nothing with the delta, so it is hidden there like for "Ellipses".
    if (position >= 3) showDelta(panel, position >= 5);
}

void setupFormStyle(ControlPanel& panel, const std::string& name) {
    // No match leaves the list as it is: no selection, its text "comboStyleSelector".
    if (const int position = styleIndex(name); position >= 0)
        panel.list("comboStyleSelector").setItemIndex(position);
    setCommonRanges(panel);
    procDisplayPathStuff(panel);
    showAll(panel, {"comboEllipseWidth", "comboEllipseHeight"}, true);
    showDelta(panel, true);
    panel.trackBar("tbLissaDelta").setRange(0, 20);
}

}  // namespace quill
