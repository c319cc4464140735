#include <stdexcept>

#include "ui/studio/Studio.h"

// Placeholder while this part of the Studio is being built; replaced by the real handlers.
namespace quill {
void Studio::comboStyleSelectorChange() { throw std::logic_error("not built yet"); }
void Studio::StyleChanger(const std::string&) { throw std::logic_error("not built yet"); }
void Studio::setupFormStyle(const std::string&) { throw std::logic_error("not built yet"); }
void Studio::IsRockerVisible(int) { throw std::logic_error("not built yet"); }
void Studio::procDisplayPathStuff() { throw std::logic_error("not built yet"); }
}  // namespace quill
