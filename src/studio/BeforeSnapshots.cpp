#include "studio/BeforeSnapshots.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "base/Errors.h"
#include "base/FileIo.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// A save stamp: "20240305_14_07_09__042".
constexpr std::size_t kStampLength = 22;

bool isStamp(std::string_view s) {
    if (s.size() != kStampLength) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool separator = i == 8 || i == 11 || i == 14 || i == 17 || i == 18;
        if (separator ? s[i] != '_' : (s[i] < '0' || s[i] > '9')) return false;
    }
    return true;
}

struct Snapshot {
    fs::path file;
    fs::file_time_type written;
    std::string stamp;
    long number = 1;  // the "-N" after the stamp; 1 without one
};

// A name keepSnapshot makes: stamp, optional "-N", "_", anything, ".ini".
bool readName(const std::string& name, Snapshot& s) {
    if (name.size() < kStampLength + 5 || name.compare(name.size() - 4, 4, ".ini") != 0) return false;
    if (!isStamp(std::string_view(name).substr(0, kStampLength))) return false;
    s.stamp = name.substr(0, kStampLength);
    std::size_t at = kStampLength;
    if (name[at] == '-') {
        const std::size_t digits = name.find_first_not_of("0123456789", at + 1);
        if (digits == at + 1 || digits == std::string::npos || digits - at > 10) return false;
        s.number = std::stol(name.substr(at + 1, digits - at - 1));
        at = digits;
    }
    return name[at] == '_';
}

std::vector<Snapshot> snapshotsIn(const fs::path& folder) {
    std::vector<Snapshot> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        Snapshot s;
        std::error_code kindError;
        if (!fs::is_regular_file(it->symlink_status(kindError)) ||
            !readName(it->path().filename().string(), s))
            continue;
        s.file = it->path();
        s.written = fs::last_write_time(s.file, kindError);
        if (!kindError) found.push_back(std::move(s));
    }
    return found;
}

// All but the newest kKeptSnapshots go; the one just written always stays.
void keepNewest(std::vector<Snapshot> earlier) {
    const std::size_t others = kKeptSnapshots - 1;
    if (earlier.size() <= others) return;
    // Newest first: by the time written (the local clock's stamp can go back an hour), then
    // by stamp and number for snapshots written within the file system's clock step.
    std::sort(earlier.begin(), earlier.end(), [](const Snapshot& a, const Snapshot& b) {
        return std::tie(a.written, a.stamp, a.number) > std::tie(b.written, b.stamp, b.number);
    });
    std::error_code ec;
    for (std::size_t i = others; i < earlier.size(); ++i) fs::remove(earlier[i].file, ec);
}

}  // namespace

std::string snapshotFolder(const std::string& settingsFile) {
    const bool named =
        settingsFile.size() > 4 && settingsFile.compare(settingsFile.size() - 4, 4, ".ini") == 0;
    return (named ? settingsFile.substr(0, settingsFile.size() - 4) : settingsFile) + "_before";
}

std::string keepSnapshot(const std::string& settingsFile, const std::string& stamp, const std::string& what,
                         const std::string& text) {
    const fs::path folder = snapshotFolder(settingsFile);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Temporary files of snapshots whose writer was killed.
    removeStaleTemporariesIn(folder.string(), [](std::string_view name) {
        Snapshot s;
        return readName(std::string(name), s);
    });
    const std::vector<Snapshot> earlier = snapshotsIn(folder);
    // Numbers within one stamp only grow, even after older ones were removed, so they order
    // the snapshots of one millisecond.
    long number = 0;
    for (const Snapshot& s : earlier)
        if (s.stamp == stamp) number = std::max(number, s.number);
    std::string name;
    do {
        ++number;
        name = (folder / (stamp + (number == 1 ? "" : "-" + std::to_string(number)) + "_" + what + ".ini"))
                   .string();
    } while (fs::exists(fs::symlink_status(name, ec)));
    if (const int error = writeFileAtomically(name, text, NameOrigin::Program); error != 0)
        throw WriteError(name, error);
    keepNewest(earlier);
    return name;
}

}  // namespace quill
