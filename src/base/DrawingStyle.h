#pragma once
// The eight drawing styles by their place in the style list (1 "Sine Wobble" ... 8
// "vondu1383"). None, and any value outside 1..8, draws nothing.
namespace quill {

enum class DrawingStyle : int {
    None = 0,
    SineWobble = 1,
    TanThing = 2,
    Line = 3,
    Circles = 4,
    Ellipses = 5,
    Lissajous = 6,
    Test = 7,
    Vondu1383 = 8,
};

constexpr bool isDrawingStyle(DrawingStyle s) {
    return s >= DrawingStyle::SineWobble && s <= DrawingStyle::Vondu1383;
}

// The style at a place of the style list (0-based, -1 for none).
constexpr DrawingStyle styleAtListIndex(int index) {
    return index >= 0 && index < 8 ? static_cast<DrawingStyle>(index + 1) : DrawingStyle::None;
}

}  // namespace quill
