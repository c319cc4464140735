#pragma once
// What the status line says when the path overlay's marks (where a run draws) and right
// clicks (the view read as a square at the start scale) map the view differently.
#include <string>

namespace quill {

// "" when the two agree: a square picture whose current scale is the start scale.
std::string overlayMappingNote(int width, int height, int startScalePosition, double currentScale);

}  // namespace quill
