/*
 * Keeps the history as a folder of PNG thumbnails, each carrying its recipe, plus a "starred" list
 * of file names. load lists the entry names, sorts them newest first, reads the star list and
 * reads each entry, counting the ones it cannot read. keep numbers a new entry past every numbered
 * file in the folder and writes it before inserting it at the front; pushOut then trims from the
 * back. entries_ must stay newest first, because keep reads the front's number and pushOut never
 * removes index 0. The starred file is rewritten whenever a star changes or a starred entry is
 * removed.
 */
#include "studio/History.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "output/PngFile.h"
#include "settings/IniFile.h"
#include "studio/Studio.h"

namespace fs = std::filesystem;

namespace quill {
namespace {

constexpr const char* kStarredFile = "starred";
// Must match the "%08ld" width in entryName and the prefix that isHistoryEntryName checks.
constexpr std::size_t kNumberDigits = 8;

// An empty folder stays empty, so path() then yields bare names relative to the working directory.
std::string asFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// For example, number 42 with stamp "123_45" gives "00000042_123_45.png".
std::string entryName(long number, const std::string& stamp) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08ld", number);
    return std::string(digits) + "_" + stamp + ".png";
}

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Spaces and tabs are stripped at both ends and '\r' only at the end, so lines written with CRLF
// still match.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

// The minimum length is 8 + 1 + 1 + 4 = 14, so the stamp has at least one character.
// "00000001_5.png" passes; "00000001_.png" (13 characters) fails.
bool isHistoryEntryName(std::string_view name) {
    constexpr std::string_view kTail = ".png";
    if (name.size() < kNumberDigits + 1 + 1 + kTail.size()) return false;
    if (name.substr(name.size() - kTail.size()) != kTail || name[kNumberDigits] != '_') return false;
    if (!allDigits(name.substr(0, kNumberDigits))) return false;
    const std::string_view stamp =
        name.substr(kNumberDigits + 1, name.size() - kNumberDigits - 1 - kTail.size());
    return std::all_of(stamp.begin(), stamp.end(), [](char c) { return (c >= '0' && c <= '9') || c == '_'; });
}

// Pixels are 3 bytes each. The longest side is scaled to `side` and the other side in proportion,
// rounded down but at least 1. For example, 600x300 at side 128 gives 128x64.
Bitmap thumbnailOf(const Bitmap& picture, int side) {
    Bitmap thumb;
    if (picture.width <= 0 || picture.height <= 0 || side <= 0) return thumb;
    const int longest = std::max(picture.width, picture.height);
    // A picture whose longest side equals `side` is also copied unchanged.
    if (longest <= side) {
        thumb.width = picture.width;
        thumb.height = picture.height;
        thumb.pixels = picture.pixels;
        return thumb;
    }
    thumb.width = std::max(1, static_cast<int>(static_cast<long long>(picture.width) * side / longest));
    thumb.height = std::max(1, static_cast<int>(static_cast<long long>(picture.height) * side / longest));
    thumb.pixels.assign(static_cast<std::size_t>(thumb.width) * thumb.height * 3, 0);
    for (int ty = 0; ty < thumb.height; ++ty) {
        // Each thumbnail pixel averages a box of source pixels. At 600 wide and 128 wide, tx=0
        // covers x 0..3 and tx=1 covers 4..8, so boxes are 4 or 5 pixels wide. The max(…+1) keeps
        // every box non-empty.
        const int y0 = static_cast<int>(static_cast<long long>(ty) * picture.height / thumb.height);
        const int y1 = std::max(
            y0 + 1, static_cast<int>(static_cast<long long>(ty + 1) * picture.height / thumb.height));
        for (int tx = 0; tx < thumb.width; ++tx) {
            const int x0 = static_cast<int>(static_cast<long long>(tx) * picture.width / thumb.width);
            const int x1 = std::max(
                x0 + 1, static_cast<int>(static_cast<long long>(tx + 1) * picture.width / thumb.width));
            unsigned long long sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* row = picture.row(y);
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c) sum[c] += row[x * 3 + c];
            }
            // n is at least 1 because every box is non-empty. Adding n/2 before dividing rounds to
            // the nearest value.
            const unsigned long long n = static_cast<unsigned long long>(y1 - y0) * (x1 - x0);
            std::uint8_t* out = thumb.row(ty) + std::ptrdiff_t{tx} * 3;
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return thumb;
}

HistoryEntry readHistoryEntry(const std::string& file) {
    HistoryEntry entry;
    const std::string name = fs::path(file).filename().string();
    entry.name = name;
    // A file whose name is not an entry's is still read; its number stays 0 and its stamp stays
    // empty. The 4 below is the length of ".png".
    if (isHistoryEntryName(name)) {
        std::from_chars(name.data(), name.data() + kNumberDigits, entry.number);
        entry.stamp = name.substr(kNumberDigits + 1, name.size() - kNumberDigits - 1 - 4);
    }
    const std::optional<std::string> text = readPngRecipe(file);
    if (!text) throw FileError(file + " carries no QuIlLora recipe");
    entry.recipe = parseRecipe(*text);
    entry.thumbnail = readPng(file);
    // The limit is four times the thumbnail side (512 pixels), enforced per side.
    if (entry.thumbnail.width > kHistoryThumbnailSide * 4 ||
        entry.thumbnail.height > kHistoryThumbnailSide * 4)
        throw FileError(file + " is larger than a history thumbnail");
    return entry;
}

// A last line without '\n' is still taken, and empty lines fail the name check. For example,
// "a.png\n\n00000001_5.png" yields only "00000001_5.png".
std::vector<std::string> parseStarredList(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        if (isHistoryEntryName(line)) names.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return names;
}

std::string historyEntryStyle(const HistoryEntry& entry) {
    // Falls back to "sine" when the recipe's settings have no style key in [start].
    return IniFile::parse(entry.recipe.settings).readString("start", "style", "sine");
}

History::History(std::string folder) : folder_(asFolder(std::move(folder))) {}

// entries_ is cleared first, so a folder that does not exist or cannot be listed leaves an empty
// history.
History::Skipped History::load() {
    entries_.clear();
    Skipped skipped;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isHistoryEntryName(name)) names.push_back(name);
    }
    // Newest first: the highest number.
    std::sort(names.begin(), names.end(), std::greater<>());
    std::string starredText;
    int err = 0;
    std::vector<std::string> starred;
    // A missing or unreadable starred file simply means no entry is starred.
    if (readRegularFile(path(kStarredFile), starredText, err) == ReadOutcome::Read)
        starred = parseStarredList(starredText);
    for (const std::string& name : names) {
        try {
            HistoryEntry entry = readHistoryEntry(path(name));
            entry.starred = std::find(starred.begin(), starred.end(), name) != starred.end();
            entries_.push_back(std::move(entry));
        } catch (const QuillError& e) {
            // Only the first failure's message is kept; count still counts every failure.
            if (skipped.count++ == 0) skipped.first = e.what();
        }
    }
    return skipped;
}

const HistoryEntry& History::keep(const Recipe& recipe, const Bitmap& picture, const std::string& stamp) {
    std::error_code ec;
    // Errors here are ignored. If the folder still cannot be made, writePng fails and throws.
    fs::create_directories(folder_, ec);
    // The next number after every entry in the folder, also those this history could not read
    // or another window kept meanwhile.
    long number = entries_.empty() ? 0 : entries_.front().number;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        long n = 0;
        if (isHistoryEntryName(name) &&
            std::from_chars(name.data(), name.data() + kNumberDigits, n).ec == std::errc())
            number = std::max(number, n);
    }
    HistoryEntry entry;
    entry.number = number + 1;
    entry.stamp = stamp;
    entry.name = entryName(entry.number, stamp);
    entry.recipe = recipe;
    entry.thumbnail = thumbnailOf(picture);
    // The file is written before entries_ changes, so a throwing write leaves the history as it
    // was.
    writePng(entry.thumbnail, path(entry.name), recipeText(recipe));
    entries_.insert(entries_.begin(), std::move(entry));
    pushOut();
    // The returned reference lasts only until entries_ is next changed.
    return entries_.front();
}

bool History::keepPicture(Studio& studio) {
    const Recipe recipe = studio.pictureRecipe();
    if (recipe.run == RecipeRun::None) return false;
    const Bitmap& picture = studio.canvas().bitmap;
    if (!entries_.empty()) {
        const HistoryEntry& newest = entries_.front();
        // The thumbnail is computed only when the recipe texts already match, so an ordinary new
        // run costs no thumbnail here.
        if (recipeText(newest.recipe) == recipeText(recipe)) {
            const Bitmap thumb = thumbnailOf(picture);
            if (thumb.width == newest.thumbnail.width && thumb.height == newest.thumbnail.height &&
                thumb.pixels == newest.thumbnail.pixels)
                return false;
        }
    }
    keep(recipe, picture, studio.snapshotStamp());
    return true;
}

void History::pushOut() {
    // i-- > 1 tests before decrementing, so i runs from size-1 down to 1 and never reaches the new
    // entry at 0. Going downward means an erase never shifts an index still to be visited. With
    // 501 unstarred entries, only index 500 goes. If every older entry is starred, the history
    // stays above the limit.
    for (std::size_t i = entries_.size();
         entries_.size() > static_cast<std::size_t>(kHistoryLimit) && i-- > 1;) {
        if (entries_[i].starred) continue;
        std::error_code ec;
        // A failed file removal is ignored; the entry still leaves the list, and the next load
        // reads that file again.
        fs::remove(path(entries_[i].name), ec);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void History::remove(std::size_t index) {
    if (index >= entries_.size()) return;
    const HistoryEntry& entry = entries_[index];
    std::error_code ec;
    // fs::remove returning false with no error code means the file was already gone, which counts
    // as removed.
    if (!fs::remove(path(entry.name), ec) && ec) throw FileError(ioErrorText(path(entry.name), ec.value()));
    // The flag is read before the erase, because entry refers into entries_ and dangles
    // afterwards.
    const bool starred = entry.starred;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    // A star left for a file that is gone does no harm: the list is rewritten only when it changes.
    if (starred) {
        try {
            // A failed rewrite is swallowed. The stale name it leaves matches no entry, so load
            // ignores it.
            writeStarred(entries_);
        } catch (const FileError&) {
        }
    }
}

void History::setStarred(std::size_t index, bool starred) {
    if (index >= entries_.size() || entries_[index].starred == starred) return;
    entries_[index].starred = starred;
    try {
        writeStarred(entries_);
    } catch (...) {
        // The flag is put back before rethrowing, so the list keeps matching the file on disk.
        entries_[index].starred = !starred;
        throw;
    }
}

void History::writeStarred(const std::vector<HistoryEntry>& entries) const {
    std::string text;
    for (const HistoryEntry& e : entries)
        if (e.starred) text += e.name + "\n";
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string file = path(kStarredFile);
    if (const int e = writeFileAtomically(file, text); e != 0) throw FileError(ioErrorText(file, e));
}

}  // namespace quill
