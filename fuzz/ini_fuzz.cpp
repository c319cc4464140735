// Feeds arbitrary bytes to the settings reader as a settings file and loads a style from
// it into a fresh control panel, then writes the panel back and reads that again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "panel/ControlPanel.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"
#include "settings/Styles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quill;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IniFile ini = IniFile::parse(text);
    std::string style = ini.readString("start", "style", "sine");
    ControlPanel panel;
    setupFormStyle(panel, style);
    loadSettings(panel, ini, style);
    IsRockerVisible(panel, panel.list("comboStyleSelector").itemIndex());

    // What was loaded must survive a save into the same document and a second load.
    storeSettings(panel, ini, style);
    const std::string saved = ini.text();
    ControlPanel again;
    setupFormStyle(again, style);
    loadSettings(again, IniFile::parse(saved), style);
    if (settingsText(again, style) != settingsText(panel, style)) __builtin_trap();
    return 0;
}
