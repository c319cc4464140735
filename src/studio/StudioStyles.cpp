// The window's style handlers: the settings module does the work on the Studio's panel,
// settings file and current style name.
#include "settings/Styles.h"
#include "studio/Studio.h"

namespace quill {

void Studio::comboStyleSelectorChange() {
    bool failed = false;
    quill::comboStyleSelectorChange(panel_, settingsFileForWriting(), currentStyle_,
                                    [&](const std::string& style, const WriteError& e) {
                                        // The first write that fails names the style not kept.
                                        if (!failed) settingsNotSaved(e, style);
                                        failed = true;
                                    });
    if (!failed) settingsSaved();
}

void Studio::setupFormStyle(const std::string& name) {
    quill::setupFormStyle(panel_, name);
}

void Studio::IsRockerVisible(int position) {
    quill::IsRockerVisible(panel_, position);
}

}  // namespace quill
