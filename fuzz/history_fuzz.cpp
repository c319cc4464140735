// History entries read from bytes of any kind: as an entry file (a thumbnail PNG carrying a
// recipe: damaged chunks, odd sizes, no recipe), as a history folder holding it beside a
// starred list, and as the starred list itself. No reader may crash or read outside its
// input; a damaged entry is left out of the history with its reason, never fatal, and an
// entry that reads keeps its recipe when kept again.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "base/Errors.h"
#include "base/FileIo.h"
#include "output/Recipe.h"
#include "studio/History.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quill;
    namespace fs = std::filesystem;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The starred list: only entry names come out.
    for (const std::string& name : parseStarredList(bytes))
        if (!isHistoryEntryName(name)) __builtin_trap();

    // One entry file, alone.
    const std::string folder = fuzz::scratchFolder("history") + "/h/";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const std::string file = folder + "00000001_20240305_14_07_09__042.png";
    if (writeFileAtomically(file, bytes) != 0) __builtin_trap();
    bool readAlone = false;
    try {
        (void)readHistoryEntry(file);
        readAlone = true;
    } catch (const QuillError&) {
    }

    // The folder as a history, with the bytes as its starred list too.
    if (writeFileAtomically(folder + "starred", bytes) != 0) __builtin_trap();
    History history(folder);
    const History::Skipped skipped = history.load();
    if (readAlone != (history.size() == 1) || readAlone == (skipped.count == 1)) __builtin_trap();
    if (!readAlone && skipped.first.empty()) __builtin_trap();

    // An entry that reads is kept again (the next number) with the same recipe.
    if (readAlone) {
        const HistoryEntry first = history.entries()[0];
        try {
            history.keep(first.recipe, first.thumbnail, "20240305_14_07_10__000");
            History again(folder);
            again.load();
            if (again.size() != 2 || recipeText(again.entries()[0].recipe) != recipeText(first.recipe))
                __builtin_trap();
        } catch (const FileError&) {
        }
    }
    return 0;
}
