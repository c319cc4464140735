// The window's style handlers: the settings module does the work on the Studio's panel,
// settings file and current style name.
#include "settings/Styles.h"
#include "studio/Studio.h"

namespace quill {

void Studio::comboStyleSelectorChange() {
    quill::comboStyleSelectorChange(panel_, settingsPath(), currentStyle_);
}

void Studio::StyleChanger(const std::string& name) {
    quill::StyleChanger(panel_, settingsPath(), currentStyle_, name);
}

void Studio::setupFormStyle(const std::string& name) {
    quill::setupFormStyle(panel_, name);
}

void Studio::IsRockerVisible(int position) {
    quill::IsRockerVisible(panel_, position);
}

void Studio::procDisplayPathStuff() {
    quill::procDisplayPathStuff(panel_);
}

}  // namespace quill
