// Live drawing's runs: the picture white, then a run that saves nothing and leaves the
// status line as it is (the rules of when to run are in LiveDrawing.h).
#include "engine/Canvas.h"
#include "studio/Studio.h"

namespace quill {

void Studio::whitenForLive() {
    SetImageDimensions();
    MakePictureBlack();
}

bool Studio::liveRun() {
    if (run_.running || run_.frameBatch) return false;
    panel_.button(btnSecretButton).setEnabled(false);
    run_.stopRequest = false;
    panel_.button(btnByParameters).setCaption("Stop");
    run_.running = true;
    quietRun_ = true;
    try {
        whitenForLive();
        newSvgDocument();
        btnByParametersClick();
    } catch (...) {
        run_.running = false;
        quietRun_ = false;
        throw;
    }
    quietRun_ = false;
    return true;
}

}  // namespace quill
