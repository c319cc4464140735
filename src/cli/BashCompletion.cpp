/*
 * Builds the bash completion script for quillora-render from the option table. bashCompletion
 * walks the rows that are not hidden, collecting every short and long name for the final word
 * list. For each name whose option takes a value, it asks offerValue for the bash text that offers
 * that value. Names with identical offer text share one case arm. indented fits each multi-line
 * offer under its arm, and wrapped breaks the name list into readable lines.
 */
#include "cli/BashCompletion.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/OptionTable.h"

namespace quill {

namespace {

// What bash does after the option to offer its value; empty when there is nothing to offer.
std::string offerValue(const OptionRow& row) {
    switch (row.kind) {
        case ValueKind::Text:
            return "";
        case ValueKind::File:
            // Without a file type, every file is offered; otherwise -X '!*.type' drops the files
            // without that extension, and folders are added so the user can still descend into
            // them.
            if (row.fileType.empty()) return "COMPREPLY=($(compgen -f -- \"$cur\"))";
            return "COMPREPLY=($(compgen -f -X '!*." + std::string(row.fileType) +
                   "' -- \"$cur\") $(compgen -d -- \"$cur\"))";
        case ValueKind::Folder:
            return "COMPREPLY=($(compgen -d -- \"$cur\"))";
        case ValueKind::Word: {
            std::string words;
            for (const std::string& w : row.words()) words += (words.empty() ? "" : " ") + w;
            return "COMPREPLY=($(compgen -W \"" + words + "\" -- \"$cur\"))";
        }
        case ValueKind::SettingName:
            // Runs the program itself for its settings list and keeps the first tab-separated
            // field; -S = with nospace leaves the cursor right after "name=" for the value.
            return "# The controls the renderer knows, from its own list.\n"
                   "local names\n"
                   "names=$(\"${COMP_WORDS[0]}\" --list-settings 2>/dev/null | cut -f1)\n"
                   "compopt -o nospace 2>/dev/null\n"
                   "COMPREPLY=($(compgen -W \"$names\" -S = -- \"$cur\"))";
    }
    return "";
}

std::string indented(std::string_view lines, std::string_view indent) {
    std::string text;
    // Each line gets the indent, including the piece after the last newline, so "a\nb" becomes
    // indent+"a\n"+indent+"b\n".
    for (std::size_t end; (end = lines.find('\n')) != std::string_view::npos; lines.remove_prefix(end + 1))
        text += std::string(indent) + std::string(lines.substr(0, end)) + "\n";
    return text + std::string(indent) + std::string(lines) + "\n";
}

// The words apart by spaces, in lines of a readable length.
std::string wrapped(const std::vector<std::string_view>& words) {
    std::string text, line;
    for (std::string_view w : words) {
        // A word is never split, so one longer than 70 characters stands alone; the newline and
        // eight spaces stay inside the quoted -W list, where bash treats them as separators.
        if (!line.empty() && line.size() + 1 + w.size() > 70) {
            text += line + "\n        ";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(w);
    }
    return text + line;
}

}  // namespace

std::string bashCompletion() {
    // The options whose values are offered alike share one case.
    std::vector<std::pair<std::string, std::string>> cases;  // patterns, what is offered
    std::vector<std::string_view> names;
    for (const OptionRow& row : optionTable()) {
        if (row.section == Section::Hidden) continue;
        for (std::string_view name : {row.shortName, row.name}) {
            if (name.empty()) continue;
            names.push_back(name);
            if (row.value.empty()) continue;
            const std::string offer = offerValue(row);
            auto same =
                std::find_if(cases.begin(), cases.end(), [&](const auto& c) { return c.second == offer; });
            if (same == cases.end())
                cases.emplace_back(std::string(name), offer);
            else
                same->first += "|" + std::string(name);
        }
    }
    std::string script =
        "# bash completion for quillora-render (written by quillora-render --bash-completion)\n"
        "_quillora_render() {\n"
        "    local cur prev\n"
        "    COMPREPLY=()\n"
        "    cur=${COMP_WORDS[COMP_CWORD]}\n"
        "    prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    case $prev in\n";
    for (const auto& [patterns, offer] : cases) {
        script += "        " + patterns + ")\n";
        if (!offer.empty()) script += indented(offer, "            ");
        script += "            return ;;\n";
    }
    // A word that does not follow a value-taking option falls through the case and is completed
    // from the option names.
    return script + "    esac\n    COMPREPLY=($(compgen -W \"" + wrapped(names) +
           "\" -- \"$cur\"))\n"
           "}\n"
           "complete -o filenames -F _quillora_render quillora-render\n";
}

}  // namespace quill
