#include <stdexcept>

#include "ui/studio/Studio.h"

// Placeholder while this part of the Studio is being built; replaced by the real handlers.
namespace quill {
void Studio::DrawOrStop() { throw std::logic_error("not built yet"); }
void Studio::btnByParametersClick() { throw std::logic_error("not built yet"); }
void Studio::btnClearClick() { throw std::logic_error("not built yet"); }
void Studio::cbWhiteClick() { throw std::logic_error("not built yet"); }
void Studio::ClearLabelSaveImage() { throw std::logic_error("not built yet"); }
void Studio::SetImageDimensions() { throw std::logic_error("not built yet"); }
void Studio::MakeBitmap() { throw std::logic_error("not built yet"); }
void Studio::MakePictureBlack() { throw std::logic_error("not built yet"); }
void Studio::SetupProgressBar(int) { throw std::logic_error("not built yet"); }
}  // namespace quill
