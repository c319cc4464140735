#pragma once
// The eight drawing styles, the current style name and switching between styles: the style
// list's handler, StyleChanger, the start-up variant, and the controls that depend on style.
#include <array>
#include <functional>
#include <span>
#include <string>

#include "panel/ControlNames.h"

namespace quill {

class ControlPanel;
class WriteError;

// Told when the settings file could not be written during a switch, with the style whose
// settings were not kept; the switch then goes on.
using SettingsNotSaved = std::function<void(const std::string& style, const WriteError& error)>;

struct StyleEntry {
    const char* caption;   // the list's entry
    const char* internal;  // the settings-file section
};

// In list order: position 0 is "Sine Wobble" / "sine".
const std::array<StyleEntry, 8>& styleList();
// The position of an internal name, letter case included; -1 when there is none.
int styleIndex(const std::string& internalName);
// The internal name a hand-edited file means: one of the eight matched without regard to
// letter case ("Sine" is "sine"); any other name unchanged.
std::string knownStyleName(const std::string& name);

// The list's change handler: switches to the chosen style, if any.
void comboStyleSelectorChange(ControlPanel& panel, const std::string& iniPath, std::string& currentStyle,
                              const SettingsNotSaved& notSaved = {});
// Saves the style being left (when it is another one), loads `name` and records it as
// current. Without notSaved, a failed save throws WriteError and leaves the current style
// and the controls; with it, a failed write is told and the switch goes on.
void StyleChanger(ControlPanel& panel, const std::string& iniPath, std::string& currentStyle,
                  const std::string& name, const SettingsNotSaved& notSaved = {});
// Start-up: selects the style's entry and prepares the style-dependent controls, without
// saving or loading.
void setupFormStyle(ControlPanel& panel, const std::string& name);
// Shows the rocker and rocks controls and refreshes their labels; hides the Lissajous
// delta for "Ellipses" (position 4).
void IsRockerVisible(ControlPanel& panel, int position);
// Shows the path-endpoint panel and the mouse mode that sets those endpoints.
void procDisplayPathStuff(ControlPanel& panel);

// A range that start-up or a style switch gives a track bar.
struct StyleRange {
    TrackBarName control;
    int min;
    int max;
};
// Every such range; a control may have several (the Lissajous delta has two), and its range
// then depends on how the style was reached, so a picture's recipe records it.
std::span<const StyleRange> styleRanges();
// The track bars of styleRanges(), each once, in table order.
std::span<const TrackBarName> styleRangedControls();

}  // namespace quill
