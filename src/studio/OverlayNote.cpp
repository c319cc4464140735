/*
 * Builds the status-line note for when the path overlay's marks and right clicks map the view
 * differently. It returns empty when viewMappingsAgree says they match. Otherwise it adds a clause
 * for a non-square picture, a clause for a current scale that differs from the start scale, or
 * both.
 */
#include "studio/OverlayNote.h"

#include <charconv>

#include "engine/Canvas.h"

namespace quill {
namespace {

// A scale as a person reads it: at most four significant digits, '.' as the point.
std::string scaleText(double v) {
    char buffer[32];
    // General format with precision 4 rounds to four significant digits, so 1.23456 becomes
    // "1.235"; to_chars ignores the locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 4);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string overlayMappingNote(int width, int height, int startScalePosition, double currentScale) {
    // The start-scale position counts hundredths, so position 150 gives a scale of 1.5.
    const double s0 = startScalePosition / 100.0;
    if (viewMappingsAgree(width, height, s0, currentScale)) return {};
    std::string note = "Path overlay: ";
    if (width != height)
        note +=
            "on this " + std::to_string(width) + " \u00d7 " + std::to_string(height) +
            " picture the marks show where a run draws, while right clicks read the view as a square from -" +
            scaleText(s0) + " to " + scaleText(s0) + ", so a click can land away from its mark";
    if (s0 != currentScale) {
        // The separator goes in only when the non-square clause came first.
        if (width != height) note += "; ";
        note += "the marks use the start scale " + scaleText(s0) + ", the picture's current scale is " +
                scaleText(currentScale);
    }
    return note;
}

}  // namespace quill
