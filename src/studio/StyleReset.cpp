#include "studio/StyleReset.h"

#include <string_view>

#include "settings/IniFile.h"
#include "settings/KeyTable.h"
#include "settings/SettingsFile.h"
#include "studio/Studio.h"

namespace quill {

void resetStyleToDefaults(Studio& studio) {
    ControlPanel& panel = studio.panel();
    // Loading from an empty document gives every key its first-start value; the keys of
    // the common section are put back as they were, since they belong to no style.
    IniFile ini;
    IniFile current;
    storeSettings(panel, current, studio.currentStyle());
    for (const KeyDef& def : keyTable())
        if (def.section == KeySection::Start && std::string_view(def.key) != "style")
            if (const auto value = current.readString("start", def.key))
                ini.writeString("start", def.key, *value);
    loadSettings(panel, ini, studio.currentStyle());
}

}  // namespace quill
