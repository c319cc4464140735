#pragma once
// What the renderer changes on top of the loaded settings: --style names, --set and --size,
// applied to the Studio as the user's changes in the window.
#include <stdexcept>
#include <string>
#include <vector>

namespace quill {

class Studio;

// A bad --set, --size, --style or --sweep: the renderer exits 2 with its text.
class OverrideError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One --set NAME=VALUE, or one half of --size WxH (the option's own text kept for messages).
struct Override {
    std::string name, value;
    std::string option;  // "--set tbSteps=20" or "--size 800x600"
    bool size = false;   // a picture-size entry: the message lists the sizes offered
};

// "--set NAME=VALUE" as an override; throws OverrideError without the '='.
Override parseSet(const std::string& text);
// "--size WxH" as its two overrides; throws OverrideError when it is not WxH.
std::vector<Override> parseSize(const std::string& text);

// The style's internal name for a name given on the command line: its internal name or its
// list caption, any letter case. Throws OverrideError listing the styles.
std::string styleByName(const std::string& given);

// Applies one override; throws OverrideError naming the control and what it takes.
void applyOverride(Studio& studio, const Override& o);

}  // namespace quill
