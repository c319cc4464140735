// The frame batch ("Make Frames"): every frame's values, run, save and clear.
#include <string>

#include "geometry/Coord.h"
#include "output/FrameBatch.h"
#include "studio/NumberFields.h"
#include "studio/Studio.h"

namespace quill {

namespace {

constexpr Rgb kTeal{0, 128, 128};
constexpr AnyControlName kBatchControls[] = {btnSecretButton, btnByParameters, tbFrames, labelFrames};

FrameSwing swingOf(const ControlPanel& p, EditName change, TrackBarName freq, char separator) {
    return FrameSwing{readNumberField(p, change, separator), p.trackBar(freq).position()};
}

kCoord endpointOf(const ControlPanel& p, EditName x, EditName y, char separator) {
    const double px = readNumberField(p, x, separator);
    return kCoord(px, readNumberField(p, y, separator));
}

// The batch's controls as one frame reads them. The fields are converted in the order the
// frame uses them, so the first one that is not a number is the one reported: the "Change"
// fields, then the rotate endpoints, then the path endpoints.
FrameControls readFrameControls(const ControlPanel& p, int frames, char separator) {
    FrameControls c;
    c.frames = frames;
    c.shiftPath = p.checkBox(cbTTTTOffset).checked();
    c.radiusStart = swingOf(p, editAnimationStartChangeRadius, tbAnimationStartFreqRadius, separator);
    c.radiusEnd = swingOf(p, editAnimationEndChangeRadius, tbAnimationEndFreqRadius, separator);
    c.angleStart = swingOf(p, editAnimationStartChangeAngle, tbAnimationStartFreqAngle, separator);
    c.angleEnd = swingOf(p, editAnimationEndChangeAngle, tbAnimationEndFreqAngle, separator);
    c.bumpsStart = swingOf(p, editAnimationStartChangeBumps, tbAnimationStartFreqBumps, separator);
    c.bumpsEnd = swingOf(p, editAnimationEndChangeBumps, tbAnimationEndFreqBumps, separator);
    c.smoothStart = swingOf(p, editAnimationStartChangeSmooth, tbAnimationStartFreqSmooth, separator);
    c.smoothEnd = swingOf(p, editAnimationEndChangeSmooth, tbAnimationEndFreqSmooth, separator);
    c.startRadius = p.trackBar(tbStartRadius).position();
    c.endRadius = p.trackBar(tbEndRadius).position();
    c.rotateA = endpointOf(p, editRotateXStart, editRotateYStart, separator);
    c.rotateB = endpointOf(p, editRotateXEnd, editRotateYEnd, separator);
    c.pathA = endpointOf(p, eXstart, eYstart, separator);
    c.pathB = endpointOf(p, eXend, eYend, separator);
    c.startIota = p.trackBar(tbStartIota).position();
    c.endIota = p.trackBar(tbEndIota).position();
    c.startBumps = p.trackBar(tbStartBumps).position();
    c.endBumps = p.trackBar(tbEndBumps).position();
    c.startDepth = p.trackBar(tbStartDepth).position();
    c.endDepth = p.trackBar(tbEndDepth).position();
    c.rocks = p.list(comboAnimationRocks).itemIndex();
    c.freqRocks = p.trackBar(tbAnimationFreqRocks).position();
    c.rocker = p.trackBar(tbAnimationRocker).position();
    c.freqRocker = p.trackBar(tbAnimationFreqRocker).position();
    c.ellipseWidth = p.list(comboAnimationEllipseWidth).itemIndex();
    c.freqW = p.trackBar(tbAnimationFreqW).position();
    c.ellipseHeight = p.list(comboAnimationEllipseHeight).itemIndex();
    c.freqH = p.trackBar(tbAnimationFreqH).position();
    return c;
}

}  // namespace

void Studio::btnSecretButtonClick() {
    // A batch inside a run (or another batch) would replace what that one is drawing.
    if (run_.running || run_.frameBatch) return;
    run_.stopRequest = false;
    frame_.phase = 0;
    DisableThings();
    run_.frameBatch = true;
    batchFolderSwept_ = false;
    try {
        panel_.label(panelAnimationNE).setBackground(kTeal);
        const int frames = panel_.trackBar(tbFrames).position();
        for (int f = 1; f <= frames; ++f) makeFrame(f, frames);
    } catch (...) {
        // A failed frame ends the batch; the window goes back to Idle before the error is shown.
        returnToIdle();
        throw;
    }
    finishFrameBatch();
}

void Studio::makeFrame(int frame, int frames) {
    const std::string number = std::to_string(frame);
    Label& counter = panel_.label(panelAnimationNE);
    counter.setCaption(number);
    host_.repaint();
    panel_.progressBar(pbAnimationFrames).setPosition(frame);
    frame_ = frameValuesFor(readFrameControls(panel_, frames, host_.decimalSeparator()), frame);

    Label& status = panel_.label(StatusBar1);
    if (panel_.checkBox(cbStopMakingFrames).checked()) {
        status.setCaption("");
        return;
    }
    status.setCaption("Making Frame " + number);
    btnByParametersClick();
    if (frameDrawn_) frameDrawn_(frame);
    buttonSaveImageClick();
    btnClearClick();
    // The end of the run enabled "Make Frames" again.
    panel_.button(btnSecretButton).setEnabled(false);
    host_.repaint();
}

void Studio::finishFrameBatch() {
    Label& counter = panel_.label(panelAnimationNE);
    counter.clearBackground();
    counter.setCaption("");
    host_.repaint();
    run_.frameBatch = false;
    frame_.phase = 0;
    EnableThings();
    panel_.progressBar(pbAnimationFrames).setPosition(0);
    frame_.pathPhaseOffset = 0;
}

void Studio::DisableThings() {
    for (AnyControlName name : kBatchControls) panel_.control(name).setEnabled(false);
    host_.repaint();
}

void Studio::EnableThings() {
    for (AnyControlName name : kBatchControls) panel_.control(name).setEnabled(true);
    host_.repaint();
}

// The batch's panel stays hidden: nothing in the window offers the batch.
void Studio::DoWeDisplayFrames() {}

}  // namespace quill
