// Runs and the picture: Draw and Stop, one run through the engine, the picture's size, Clear
// and the white background.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/Pi.h"
#include "base/WorkerTeam.h"
#include "engine/Canvas.h"
#include "engine/DrawRun.h"
#include "geometry/Bezier.h"
#include "geometry/Curve.h"
#include "output/Svg.h"
#include "plot/PlotSource.h"
#include "studio/NumberFields.h"
#include "studio/RunWatch.h"
#include "studio/Studio.h"

namespace quill {

namespace {

using LD = long double;

// The smoothed path as the generator asks it, bound to the smoothers of the moment: a
// new path replaces them between steps.
class SmootherPair : public CurveSampler {
public:
    SmootherPair(const kBezier& plain, const kBezier& variable) : plain_(&plain), variable_(&variable) {}
    kCoord pointAt(bool variableSpeed, double t) const override {
        const kBezier& b = variableSpeed ? *variable_ : *plain_;
        return {b.XAt(t), b.YAt(t)};
    }

private:
    const kBezier* plain_;
    const kBezier* variable_;
};

// What a run asks of the window, answered from the Studio's controls and Host.
class StudioRunHooks : public RunHooks {
public:
    // A run without a watch is a trial: it leaves the recipe of the last run alone.
    StudioRunHooks(Studio& s, RunWatch* watch)
        : s_(s), watch_(watch), curve_(s.PlainSmoother(), s.VariableSpeedSmoother()) {}

    LiveSettings liveSettings() override {
        ControlPanel& p = s_.panel();
        LiveSettings l;
        l.variableSpeedBezier = p.checkBox(cbUseBrokenBezier).checked();
        l.use31 = p.checkBox(cb31).checked();
        l.wobbleRotation = p.checkBox(cbWobbleRotation).checked();
        l.ellipseWidth = p.list(comboEllipseWidth).itemIndex();
        l.ellipseHeight = p.list(comboEllipseHeight).itemIndex();
        l.lissaDelta = p.trackBar(tbLissaDelta).position();
        l.rocks = p.trackBar(tbRocks).position();
        l.rockerStart = p.trackBar(tbRockerAmountStart).position();
        l.rockerEnd = p.trackBar(tbRockerAmountEnd).position();
        l.followPath = p.radio(rbFollow).checked();
        l.bezierPath = p.radio(rbUseBezier).checked();
        l.followRotate = p.radio(rbFollowRotate).checked();
        l.bezierRotate = p.radio(rbUseBezierRotate).checked();
        l.mouseX = s_.getXMouse();
        l.mouseY = s_.getYMouse();
        l.startScalePosition = p.trackBar(tbStartScale).position();
        l.stepColorMultiplier = p.stepColorMultiplier;
        l.thetaColorMultiplier = p.thetaColorMultiplier;
        if (watch_) watch_->stepReads(l);
        return l;
    }
    int pathPoints() override { return s_.CurrentPath().GetLength(); }
    const CurveSampler* curve() override {
        curve_ = SmootherPair(s_.PlainSmoother(), s_.VariableSpeedSmoother());
        return &curve_;
    }
    VertexRecorder* recorder() override { return &s_.plotRecorder(); }
    void advanceProgress() override {
        ProgressBar& bar = s_.panel().progressBar(pbSteps);
        bar.setPosition(bar.position() + 1);
    }
    void resetProgress() override { s_.panel().progressBar(pbSteps).setPosition(0); }
    // Live shows the picture growing step by step.
    bool drawEachStep() override { return s_.live() || s_.panel().checkBox(cbDrawEachStep).checked(); }
    void showPicture() override {
        Canvas& canvas = s_.canvas();
        const auto [first, last] = canvas.drawArrayOnImage();
        s_.host().showPicture(canvas.bitmap, first, last);
    }
    void processEvents() override { s_.host().processEvents(); }
    void showMessage(const std::string& text) override { s_.host().showMessage(text); }

private:
    Studio& s_;
    RunWatch* watch_;
    SmootherPair curve_;
};

// A trial run: the studio's controls and path, on a picture of its own, counting the vertices
// that fall outside it; nothing is shown, recorded or handed to the event loop.
class TrialHooks : public StudioRunHooks, public VertexRecorder {
public:
    TrialHooks(Studio& s, const Canvas& trial) : StudioRunHooks(s, nullptr), trial_(trial) {}
    VertexRecorder* recorder() override { return this; }
    void recordVertex(int, int, double x, double y, std::uint32_t) override {
        bool failX = false, failY = false;
        const int px = trial_.pixelFromReal(true, x, failX);
        const int py = trial_.pixelFromReal(false, y, failY);
        ++vertices;
        outside += failX || failY || !trial_.pixelOnCanvas(px, py);
    }
    void advanceProgress() override {}
    void resetProgress() override {}
    bool drawEachStep() override { return false; }
    void showPicture() override {}
    void processEvents() override {}
    void showMessage(const std::string&) override {}

    long vertices = 0;
    long outside = 0;

private:
    const Canvas& trial_;
};

double degreesToRadians(double degrees) {
    return static_cast<double>(LD(degrees) * kPi / 180);
}
double hundredths(int position) {
    return static_cast<double>(LD(position) / 100);
}

// The path and rotate endpoints: the edit fields, or the frame batch's substitutes.
void readEndpoints(Studio& s, DrawParameters& p) {
    if (s.runState().frameBatch) {
        const FrameValues& f = s.frameValues();
        p.pathAx = f.pathAx, p.pathAy = f.pathAy, p.pathBx = f.pathBx, p.pathBy = f.pathBy;
        p.rotateAx = f.rotateAx, p.rotateAy = f.rotateAy, p.rotateBx = f.rotateBx, p.rotateBy = f.rotateBy;
        return;
    }
    const char separator = s.host().decimalSeparator();
    auto field = [&](EditName name) { return readNumberField(s.panel(), name, separator); };
    p.pathAx = field(eXstart);
    p.pathAy = field(eYstart);
    p.pathBx = field(eXend);
    p.pathBy = field(eYend);
    p.rotateAx = field(editRotateXStart);
    p.rotateAy = field(editRotateYStart);
    p.rotateBx = field(editRotateXEnd);
    p.rotateBy = field(editRotateYEnd);
}

// Iota, radius, bumps and smooth: the track bars, or the frame batch's substitutes.
void readSwungValues(Studio& s, DrawParameters& p) {
    const ControlPanel& c = s.panel();
    if (s.runState().frameBatch) {
        const FrameValues& f = s.frameValues();
        p.iotaStart = degreesToRadians(f.iotaStart), p.iotaEnd = degreesToRadians(f.iotaEnd);
        p.radiusStart = f.radiusStart, p.radiusEnd = f.radiusEnd;
        p.bumpsStart = f.bumpsStart, p.bumpsEnd = f.bumpsEnd;
        p.smoothStart = f.smoothStart, p.smoothEnd = f.smoothEnd;
        return;
    }
    p.iotaStart = degreesToRadians(c.trackBar(tbStartIota).position());
    p.iotaEnd = degreesToRadians(c.trackBar(tbEndIota).position());
    p.radiusStart = hundredths(c.trackBar(tbStartRadius).position());
    p.radiusEnd = hundredths(c.trackBar(tbEndRadius).position());
    p.bumpsStart = c.trackBar(tbStartBumps).position();
    p.bumpsEnd = c.trackBar(tbEndBumps).position();
    p.smoothStart = c.trackBar(tbStartDepth).position();
    p.smoothEnd = c.trackBar(tbEndDepth).position();
}

void readColours(const ControlPanel& c, DrawParameters& p) {
    const TrackBarName starts[] = {tbStartMaxRed, tbStartMaxGreen, tbStartMaxBlue};
    const TrackBarName ends[] = {tbEndMaxRed, tbEndMaxGreen, tbEndMaxBlue};
    for (int k = 0; k < 3; ++k) {
        p.colourStart[k] = c.trackBar(starts[k]).position();
        p.colourEnd[k] = c.trackBar(ends[k]).position();
    }
    p.amountStart = hundredths(c.trackBar(tbAmountStart).position());
    p.amountEnd = hundredths(c.trackBar(tbAmountEnd).position());
    p.alternateColouring = c.checkBox(cbNewColor).checked();
}

// The snapshot of a run. Throws ConversionError for an edit field that is not a number
// and MathError for a Lissajous run whose lissa phase would divide by zero.
DrawParameters readDrawParameters(Studio& s) {
    const ControlPanel& c = s.panel();
    DrawParameters p;
    p.style = styleAtListIndex(c.list(comboStyleSelector).itemIndex());
    p.n = stepCount(c.trackBar(tbSteps).position());
    p.stopIndex = stopIndexFor(p.n, c.trackBar(tbPercentToComplete).position());
    readEndpoints(s, p);
    p.moveRotation = c.checkBox(cbMoveRotation).checked();
    readSwungValues(s, p);
    p.scaleStart = hundredths(c.trackBar(tbStartScale).position());
    p.scaleEnd = hundredths(c.trackBar(tbEndScale).position());
    p.limitStart = c.trackBar(tbLimitStart).position();
    p.limitEnd = c.trackBar(tbLimitEnd).position();
    p.grainStart = c.trackBar(tbGrainStart).position();
    p.grainEnd = c.trackBar(tbGrainEnd).position();
    readColours(c, p);
    p.ellipseA = static_cast<double>(c.list(comboEllipseWidth).itemIndex() * kPi);
    p.ellipseB = static_cast<double>(c.list(comboEllipseHeight).itemIndex() * kPi);
    if (p.style == DrawingStyle::Lissajous) {
        const int L = c.trackBar(tbLissaDelta).position();
        if (L == 0) throw MathError("Floating point division by zero");
        p.lissaPhase = static_cast<double>(kPi / L);
    }
    return p;
}

// Outside the frame batch a run reads no offsets and no phase.
void clearFrameOffsets(FrameValues& f) {
    f.ellipseWidthOffset = f.ellipseHeightOffset = 0;
    f.lissaOffset = f.rocksOffset = f.rockerOffset = 0;
    f.pathPhaseOffset = 0;
    f.phase = 0;
}

}  // namespace

void Studio::DrawOrStop() {
    // While the frame batch renders, a click on the image or on "Draw" starts nothing: a
    // second run would replace the document the batch is filling.
    if (run_.frameBatch) return;
    Button& draw = panel_.button(btnByParameters);
    if (run_.running) {
        panel_.button(btnSecretButton).setEnabled(true);
        run_.stopRequest = true;
        draw.setCaption("Draw");
        host_.repaint();
        return;
    }
    panel_.button(btnSecretButton).setEnabled(false);
    run_.stopRequest = false;
    draw.setCaption("Stop");
    host_.repaint();
    run_.running = true;
    try {
        // Live draws what the values give, never on top of an older picture.
        if (live_) whitenForLive();
        newSvgDocument();
    } catch (...) {
        run_.running = false;
        throw;
    }
    btnByParametersClick();
}

int Studio::runThreads() const {
    return runThreads_ > 0 ? runThreads_ : WorkerTeam::machineThreads();
}

void Studio::btnByParametersClick() {
    try {
        SetImageDimensions();
        if (!quietRun_) {
            ClearLabelSaveImage();
            saveCurrentSettings();
        }
        SetupProgressBar(stepCount(panel_.trackBar(tbSteps).position()));
        if (!run_.frameBatch) clearFrameOffsets(frame_);
        const DrawParameters params = readDrawParameters(*this);
        beginPlotRecord();
        RunWatch watch(*this);
        StudioRunHooks hooks(*this, &watch);
        RunOptions options;
        options.threads = runThreads();
        runDraw(*canvas_, params, frame_, run_, hooks, options);
        watch.finish();
        endPlotRecord();
    } catch (...) {
        // An abandoned run leaves no running flag behind; the handler's guard does the rest.
        run_.running = false;
        endPlotRecord();
        if (runEnded_) runEnded_();
        throw;
    }
    if (runEnded_) runEnded_();
    panel_.button(btnByParameters).setCaption("Draw");
    panel_.button(btnSecretButton).setEnabled(true);
}

void Studio::btnClearClick() {
    ClearLabelSaveImage();
    SetImageDimensions();
    MakePictureBlack();
    saveCurrentSettings();
}

void Studio::cbWhiteClick() {
    ClearLabelSaveImage();
    MakePictureBlack();
}

void Studio::ClearLabelSaveImage() {
    panel_.label(StatusBar1).setCaption("");
}

double Studio::trialOutsideShare(int grainDivisor) {
    DrawParameters params = readDrawParameters(*this);
    const auto fewer = [grainDivisor](double grain) {
        return std::max(2.0, std::floor(grain / grainDivisor));
    };
    params.grainStart = fewer(params.grainStart);
    params.grainEnd = fewer(params.grainEnd);
    // The picture's shape on a small picture: the share outside hardly depends on its size.
    const auto [w, h] = chosenPictureSize();
    constexpr int kTrialSide = 200;
    const int side = std::max(w, h);
    Canvas trial;
    trial.setDimensions(std::max(1, w * kTrialSide / side), std::max(1, h * kTrialSide / side));
    TrialHooks hooks(*this, trial);
    RunState state;
    state.running = true;
    FrameValues frame;
    clearFrameOffsets(frame);
    runDraw(trial, params, frame, state, hooks, RunOptions{});
    return hooks.vertices > 0 ? static_cast<double>(hooks.outside) / static_cast<double>(hooks.vertices)
                              : 0.0;
}

std::pair<int, int> Studio::chosenPictureSize() const {
    return {Canvas::widthForIndex(panel_.list(cbImageWidth).itemIndex()),
            Canvas::heightForIndex(panel_.list(cbImageHeight).itemIndex())};
}

void Studio::SetImageDimensions() {
    // A coordinate far outside the plane fails for every vertex that follows; one message
    // box per handler says it, rather than a box per vertex that the user cannot get past.
    canvas_->onMappingError = [this](const std::exception& e) {
        if (mappingFailures_++ == 0) host_.showMappingError(describeError(e));
    };
    const auto [w, h] = chosenPictureSize();
    canvas_->store.resize(w, h);
    MakeBitmap();
}

void Studio::MakeBitmap() {
    canvas_->makeBitmap();
}

void Studio::MakePictureBlack() {
    // cbWhite is always ticked (loading ticks it again), so the background is white.
    notePictureEdited();
    canvas_->store.fill(255);
    const auto [first, last] = canvas_->drawArrayOnImage();
    host_.showPicture(canvas_->bitmap, first, last);
}

void Studio::SetupProgressBar(int maximum) {
    ProgressBar& bar = panel_.progressBar(pbSteps);
    bar.setMax(maximum);
    bar.setPosition(0);
}

}  // namespace quill
