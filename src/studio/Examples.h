#pragma once
// The example recipes shipped with the program (examples/: NAME.ini, and NAME.curve when
// the example follows a path), and opening one as a recipe is opened.
#include <string>
#include <vector>

namespace quill {

class Studio;

struct ExampleRecipe {
    std::string name;      // the file name without ".ini"
    std::string settings;  // NAME.ini
    std::string path;      // NAME.curve, or "" when the example has none
};

// The examples folder: in the installed data folder, else beside the program, else beside
// its build folder (a source checkout). "" when there is none.
std::string exampleFolder(Studio& studio);
// The example's picture (the gallery's NAME.png): beside the example in an installation,
// else in docs/gallery/ of the source tree that holds the examples folder; "" when there is none.
std::string exampleThumbnail(const std::string& folder, const std::string& name);
// The recipes of a folder, by name.
std::vector<ExampleRecipe> listExamples(const std::string& folder);

// Switches to the example's style (saving the style left, as a switch does), keeps the
// user's own settings of that style in a snapshot file (BeforeSnapshots.h), loads the
// example's settings and path, gives a fresh white picture of the example's size, and
// saves them as that style's settings. Returns the snapshot's name, which the status line
// also shows. Throws when the example names no known style or cannot be read; the
// controls are then as the switch left them.
std::string openExample(Studio& studio, const ExampleRecipe& example);

}  // namespace quill
