#include <stdexcept>

#include "ui/studio/Studio.h"

// Placeholder while this part of the Studio is being built; replaced by the real handlers.
namespace quill {
void Studio::buttonSaveImageClick() { throw std::logic_error("not built yet"); }
void Studio::cbTransparentClick() { throw std::logic_error("not built yet"); }
void Studio::btnSecretButtonClick() { throw std::logic_error("not built yet"); }
void Studio::DisableThings() { throw std::logic_error("not built yet"); }
void Studio::EnableThings() { throw std::logic_error("not built yet"); }
void Studio::DoWeDisplayFrames() { throw std::logic_error("not built yet"); }
}  // namespace quill
