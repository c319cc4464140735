#pragma once
// The history: pictures kept as they were made, each a small thumbnail with the full recipe
// that draws it again, newest first, lasting across starts (View > History).
//
// One entry is one file in the history folder, NNNNNNNN_<stamp>.png: a thumbnail of at most
// kHistoryThumbnailSide pixels a side carrying the recipe exactly as an exported PNG does (so
// an entry also opens with File > Open). NNNNNNNN grows with every entry kept, which orders
// them whatever the clock did. The starred entries are listed by file name, one a line, in
// the folder's "starred" file. Every file is written through the safe writer.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Canvas.h"
#include "output/Recipe.h"

namespace quill {

inline constexpr int kHistoryLimit = 500;
inline constexpr int kHistoryThumbnailSide = 128;

struct HistoryEntry {
    std::string name;  // the file name, NNNNNNNN_<stamp>.png
    long number = 0;   // NNNNNNNN
    std::string stamp;
    bool starred = false;
    Recipe recipe;
    Bitmap thumbnail;
};

// Whether a file name is an entry's: eight digits, '_', a stamp of digits and '_', ".png".
bool isHistoryEntryName(std::string_view name);

// The picture scaled to fit a square of `side` pixels, each thumbnail pixel the rounded mean
// of the pixels it covers (pictures smaller than that keep their size).
Bitmap thumbnailOf(const Bitmap& picture, int side = kHistoryThumbnailSide);

// Reads one entry file: its thumbnail and its recipe. Throws FileError saying what is wrong
// (not a PNG, no recipe, a damaged recipe or picture).
HistoryEntry readHistoryEntry(const std::string& file);

// The starred file's names: one a line; blanks at the ends, empty lines and any line that is
// not an entry's name are left out.
std::vector<std::string> parseStarredList(std::string_view text);

class Studio;

// The style an entry's recipe draws ("sine", ...), from its settings.
std::string historyEntryStyle(const HistoryEntry& entry);

class History {
public:
    // An empty history on folder (ends with '/' or not); nothing is read until load().
    explicit History(std::string folder);

    // What load() could not read: how many entries were left out, and the first one's reason.
    struct Skipped {
        int count = 0;
        std::string first;
    };
    // Reads every entry of the folder, newest first. Damaged entries are left out (and left
    // where they are); a folder that does not exist is an empty history.
    Skipped load();

    const std::string& folder() const { return folder_; }
    const std::vector<HistoryEntry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

    // Keeps a picture with its recipe as the newest entry, named after stamp (the save
    // stamp of the moment), then pushes out the oldest entries that are not starred while
    // there are more than kHistoryLimit (the new one always stays). Throws FileError when
    // the entry cannot be written; the history is then as it was.
    const HistoryEntry& keep(const Recipe& recipe, const Bitmap& picture, const std::string& stamp);
    // Keeps the studio's picture as it stands, with the recipe an export of it would carry,
    // unless no run drew it (the recipe holds the settings only) or it is the newest entry
    // again (the same recipe and thumbnail: a run refused before drawing). Returns whether
    // an entry was kept. Throws FileError as keep() does.
    bool keepPicture(Studio& studio);
    // Removes the entry (its file, and its star). Throws FileError when the file stays.
    void remove(std::size_t index);
    // Stars or unstars the entry: a starred entry is never pushed out. Throws FileError when
    // the starred file cannot be written; the entry is then as it was.
    void setStarred(std::size_t index, bool starred);

private:
    std::string path(const std::string& name) const { return folder_ + name; }
    void writeStarred(const std::vector<HistoryEntry>& entries) const;
    void pushOut();

    std::string folder_;
    std::vector<HistoryEntry> entries_;  // newest first
};

}  // namespace quill
