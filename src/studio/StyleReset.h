#pragma once
// Edit > Reset style to defaults: the current style's controls back to the values a first
// start gives them. The settings common to every style and the other styles' sections stay.
namespace quill {

class Studio;

void resetStyleToDefaults(Studio& studio);

}  // namespace quill
