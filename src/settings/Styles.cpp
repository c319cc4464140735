/*
 * Maps the eight list entries to settings-file sections and drives a style switch. StyleChanger
 * saves the style being left, gives the track bars the ranges the new style needs, loads its
 * section, records it as current, and then shows or hides the style-dependent controls. The list
 * handler turns the list's position into an internal name before calling StyleChanger and then
 * adjusts the delta's visibility. setupFormStyle prepares the same controls at start-up without
 * reading or writing the file. The range table is also returned to callers, so they can tell which
 * bars a switch reranges.
 */
#include "settings/Styles.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "base/DrawingStyle.h"
#include "base/Errors.h"
#include "panel/ControlPanel.h"
#include "settings/SettingsFile.h"

namespace quill {
namespace {

// The delta bar has two entries. kDeltaLissajous narrows it to 1..8 only on a switch to
// "lissajous", while start-up and a switch to any other style give it 0..20.
constexpr StyleRange kDeltaAnyStyle{tbLissaDelta, 0, 20};  // start-up, and a switch to any other style
constexpr StyleRange kDeltaLissajous{tbLissaDelta, 1, 8};  // a switch to "lissajous"
constexpr StyleRange kStartIota{tbStartIota, -540, 540};
constexpr StyleRange kEndIota{tbEndIota, -540, 540};
constexpr StyleRange kSteps{tbSteps, 1, 200};  // only the maximum is set; 1 is the bar's own minimum
// The delta bar appears twice here, once per range, while kRangedControls names each bar once in
// the same order.
constexpr StyleRange kRanges[] = {kDeltaAnyStyle, kDeltaLissajous, kStartIota, kEndIota, kSteps};
constexpr TrackBarName kRangedControls[] = {tbLissaDelta, tbStartIota, tbEndIota, tbSteps};

void setRange(ControlPanel& panel, const StyleRange& range) {
    panel.trackBar(range.control).setRange(range.min, range.max);
}

void showAll(ControlPanel& panel, std::initializer_list<AnyControlName> names, bool visible) {
    for (AnyControlName name : names) panel.control(name).setVisible(visible);
}

void showDelta(ControlPanel& panel, bool visible) {
    showAll(panel, {tbLissaDelta, labelLissaDelta}, visible);
}

void setCommonRanges(ControlPanel& panel) {
    setRange(panel, kStartIota);
    setRange(panel, kEndIota);
    panel.trackBar(kSteps.control).setMax(kSteps.max);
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

// This is a linear search with an exact, case-sensitive comparison: "circles" gives 3, but
// "Circles" gives -1.
int styleIndex(const std::string& internalName) {
    const auto& styles = styleList();
    for (std::size_t i = 0; i < styles.size(); ++i)
        if (internalName == styles[i].internal) return static_cast<int>(i);
    return -1;
}

std::string knownStyleName(const std::string& name) {
    for (const StyleEntry& style : styleList()) {
        const std::string internal = style.internal;
        // The size test comes first because std::equal with three iterators reads name.size()
        // characters from internal. The unsigned char casts keep tolower defined for bytes above
        // 127. For example, "LISSAJOUS" returns "lissajous", and a name matching none of the eight
        // comes back unchanged.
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
    showAll(panel, {Panel8, rbSetPath}, true);
}

void IsRockerVisible(ControlPanel& panel, int position) {
    showAll(panel,
            {tbRockerAmountStart, tbRockerAmountEnd, labelRockerAmountStart, labelRockerAmountEnd,
             labelRockerAmountStartLabel, labelRockerAmountEndLabel, labelRockerLabel},
            true);
    panel.trackBar(tbRockerAmountStart).fireChange();
    panel.trackBar(tbRockerAmountEnd).fireChange();
    showAll(panel, {tbRocks, labelRocks, labelRocksLabel}, true);
    panel.trackBar(tbRocks).fireChange();
    if (styleAtListIndex(position) == DrawingStyle::Ellipses) showDelta(panel, false);
}

void StyleChanger(ControlPanel& panel, const std::string& iniPath, std::string& currentStyle,
                  const std::string& name, const SettingsNotSaved& notSaved) {
    // With no handler, the writer's WriteError propagates out of StyleChanger. With a handler, the
    // error is reported together with the style whose settings were lost, and the switch
    // continues.
    auto write = [&](const std::string& style, const std::function<void()>& writer) {
        if (!notSaved) return writer();
        try {
            writer();
        } catch (const WriteError& e) {
            notSaved(style, e);
        }
    };
    // The old style is saved before currentStyle changes, so WriteIniFile writes the controls into
    // the section of the style being left. A throw here leaves currentStyle and the controls
    // untouched. Choosing the same style again skips the save and just reloads its section.
    if (currentStyle != name) write(currentStyle, [&] { WriteIniFile(panel, iniPath, currentStyle); });
    currentStyle = name;
    // The range comes before the load, so a stored delta is clamped into this style's range.
    setRange(panel, name == "lissajous" ? kDeltaLissajous : kDeltaAnyStyle);
    setCommonRanges(panel);
    procDisplayPathStuff(panel);
    ReadIniFile(panel, iniPath, name);
    // The style is recorded only after the load, so the "style" key names the section now shown in
    // the controls.
    write(name, [&] { WriteIniCurrentStyle(iniPath, name); });
    // Visibility follows the list's current position, not `name`, so it matches whatever entry the
    // list shows.
    const int position = panel.list(comboStyleSelector).itemIndex();
    // No selection counts with the first three, which use neither ellipse list.
    if (styleAtListIndex(position) <= DrawingStyle::Line) {
        showAll(panel, {comboEllipseWidth, comboEllipseHeight}, false);
        showDelta(panel, false);
    } else {
        showAll(panel, {comboEllipseWidth, comboEllipseHeight}, true);
    }
    IsRockerVisible(panel, position);
}

void comboStyleSelectorChange(ControlPanel& panel, const std::string& iniPath, std::string& currentStyle,
                              const SettingsNotSaved& notSaved) {
    const int position = panel.list(comboStyleSelector).itemIndex();
    const auto& styles = styleList();
    if (position < 0 || position >= static_cast<int>(styles.size())) return;
    StyleChanger(panel, iniPath, currentStyle, styles[static_cast<std::size_t>(position)].internal, notSaved);
    // "Circles" draws nothing with the delta, so it is hidden there like for "Ellipses".
    const DrawingStyle style = styleAtListIndex(position);
    // This refines the visibility StyleChanger left. For styles from Circles on in DrawingStyle's
    // order, the delta shows only from Lissajous on.
    if (style >= DrawingStyle::Circles) showDelta(panel, style >= DrawingStyle::Lissajous);
}

// Unlike StyleChanger, this shows both ellipse lists and the delta whatever the style. The delta
// gets the any-style range even when the style is "lissajous".
void setupFormStyle(ControlPanel& panel, const std::string& name) {
    // No match leaves the list as it is: no selection, its text "comboStyleSelector".
    if (const int position = styleIndex(name); position >= 0)
        panel.list(comboStyleSelector).setItemIndex(position);
    setCommonRanges(panel);
    procDisplayPathStuff(panel);
    showAll(panel, {comboEllipseWidth, comboEllipseHeight}, true);
    showDelta(panel, true);
    setRange(panel, kDeltaAnyStyle);
}

std::span<const StyleRange> styleRanges() {
    return kRanges;
}

std::span<const TrackBarName> styleRangedControls() {
    return kRangedControls;
}

}  // namespace quill
