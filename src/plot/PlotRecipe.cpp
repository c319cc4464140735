/*
 * Rewrites and reads the [plot] section of a recipe's settings text. plotSection finds the first
 * header named exactly plot and how far its section runs. withPlotSection calls it repeatedly to
 * cut every such section out, then appends a fresh one built from plotOptionsText.
 * plotOptionsInSettings parses only the first section's body.
 */
#include "plot/PlotRecipe.h"

namespace quill {
namespace {

// Offsets into the scanned text; start stays npos when no [plot] header was found.
struct Section {
    std::size_t start = std::string_view::npos;  // its header line
    std::size_t body = 0;                        // the line after the header
    std::size_t end = 0;                         // the next section's header, or the end
};

// Trims spaces and tabs at both ends and a CR at the end, so a CR LF line compares like an LF one.
std::string_view withoutBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Once a plot header is found, the next header of any name ends its section. For
// "[a]\nx\n[plot]\nk=1\n[b]\n" it gives start 6, body 13 and end 17.
Section plotSection(std::string_view text) {
    Section found;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t eol = text.find('\n', pos);
        const std::size_t next = eol == std::string_view::npos ? text.size() : eol + 1;
        const std::string_view line =
            withoutBlanks(text.substr(pos, next - pos - (eol == std::string_view::npos ? 0 : 1)));
        if (!line.empty() && line.front() == '[') {
            if (found.start != std::string_view::npos) {
                found.end = pos;
                return found;
            }
            // A section's name ends at the last ']' of its line, as the settings file reads it.
            const std::size_t close = line.rfind(']');
            if (close != std::string_view::npos && line.substr(1, close - 1) == "plot") {
                found.start = pos;
                found.body = next;
            }
        }
        pos = next;
    }
    // With no later header, the section runs to the end of the text.
    found.end = text.size();
    return found;
}

}  // namespace

std::string withPlotSection(std::string_view settings, const PlotOptions& options) {
    const std::size_t firstEnd = settings.find('\n');
    // Only the first line's end decides; text without any newline gets LF.
    const std::string_view eol =
        firstEnd != std::string_view::npos && firstEnd > 0 && settings[firstEnd - 1] == '\r' ? "\r\n" : "\n";
    // Every [plot] section goes, so that the one added is the one read.
    std::string out;
    for (std::string_view rest = settings;;) {
        const Section s = plotSection(rest);
        if (s.start == std::string_view::npos) {
            out += rest;
            break;
        }
        out += rest.substr(0, s.start);
        rest = rest.substr(s.end);
    }
    // Keeps the new header on a line of its own.
    if (!out.empty() && out.back() != '\n') out += eol;
    out += "[plot]";
    out += eol;
    const std::string lines = plotOptionsText(options);
    for (std::size_t pos = 0; pos < lines.size();) {
        const std::size_t lf = lines.find('\n', pos);
        out.append(lines, pos, lf - pos);
        out += eol;
        pos = lf + 1;
    }
    return out;
}

std::optional<PlotOptions> plotOptionsInSettings(std::string_view settings) {
    const Section s = plotSection(settings);
    if (s.start == std::string_view::npos) return std::nullopt;
    return parsePlotOptions(settings.substr(s.body, s.end - s.body));
}

std::string plotRecipeText(Recipe recipe, const PlotOptions& options) {
    recipe.settings = withPlotSection(recipe.settings, options);
    return recipeText(recipe);
}

}  // namespace quill
