#pragma once
// The recipe of a picture: everything a run needs to draw the same picture again, as one
// text that travels inside the picture's PNG file (an iTXt chunk under kRecipeKeyword).
//
// Version 1, lines ended by LF:
//
//   QuIlLora recipe 1
//   made-by=QuIlLora 1.1.0          (informative)
//   run=complete                    complete | last-run-only | none
//   cb31=0                          "Use 031 style thing?", which no settings file carries
//   grainEnd=10                     the hidden end grain (loading sets it to the start grain)
//   pointer=300,300                 the pointer over the 600 x 600 view, for the follow options
//   ranges=tbLissaDelta:0..20 ...   track bars whose range depends on how the style was reached,
//                                   each name:min..max, so that their values come back unclamped
//   points=2                        the path: that many lines of x,y follow, written with '.'
//   -2,0                            and enough digits to read back the same doubles
//   2,0
//   settings=3012                   that many bytes follow: the settings snapshot, exactly
//   [start]...                      the text "Save" writes to its .ini (sections start + style)
//
// "complete" promises that drawing the recipe on a white picture gives the picture's bytes;
// "last-run-only" says the picture is more than that one run (runs on top of each other, a
// stopped run, a change during the run, marks drawn on it); "none" says no run was drawn and
// the recipe holds the settings of the moment. Unknown key lines before "points=" are skipped,
// so that later versions can add keys; a higher version number is refused. A recipe without
// "ranges=" (written before that line existed) opens with the ranges its style switch gives.
#include <string>
#include <string_view>
#include <vector>

#include "geometry/Coord.h"

namespace quill {

inline constexpr const char* kRecipeKeyword = "QuIlLora recipe";
inline constexpr int kRecipeVersion = 1;

enum class RecipeRun { Complete, LastRunOnly, None };

// A track bar's range as the picture was drawn.
struct RecipeRange {
    std::string control;
    int min = 0;
    int max = 0;
    bool operator==(const RecipeRange&) const = default;
};

struct Recipe {
    RecipeRun run = RecipeRun::None;
    bool cb31 = false;
    int grainEnd = 10;
    int pointerX = 300;
    int pointerY = 300;
    std::vector<RecipeRange> ranges;  // none: the ranges the style switch gives
    std::vector<kCoord> path;
    std::string settings;  // the settings snapshot text, byte for byte
    std::string madeBy;    // read back for information only
};

// The recipe as text (madeBy is written from the program's version).
std::string recipeText(const Recipe& recipe);

// Reads a recipe's text. A text that is not a whole recipe of a known version throws
// FileError with a message that says what is wrong with it.
Recipe parseRecipe(std::string_view text);

}  // namespace quill
