// The path handlers of the window: the smoothers' rebuild, the generators, the path file
// dialog, the pointer the runs read, and the right-button editing of the path and of the
// endpoints on the image.
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/NumberText.h"
#include "engine/Canvas.h"
#include "geometry/Bezier.h"
#include "geometry/Curve.h"
#include "geometry/PathGenerators.h"
#include "geometry/Smoother.h"
#include "studio/Studio.h"

namespace quill {

namespace {

struct FamilyControls {
    PanelName panel;
    std::vector<EditName> fields;
};

const FamilyControls& controlsOf(PathFamily family) {
    static const FamilyControls kControls[] = {
        {panelPathHypotrochoid, {editPathHypotrochoidA, editPathHypotrochoidB, editPathHypotrochoidH}},
        {panelPathCircle, {editPathCircleRadius, editPathCircleBumps, editPathCircleAmplitude}},
        {panelPathLissajous,
         {editPathLissajousRadius1, editPathLissajousOmega1, editPathLissajousDelta1,
          editPathLissajousRadius2, editPathLissajousOmega2, editPathLissajousDelta2}},
        {panelPathEpitrochoid, {editPathEpitrochoidA, editPathEpitrochoidB, editPathEpitrochoidH}},
    };
    return kControls[static_cast<int>(family)];
}

constexpr PathFamily kFamilies[] = {PathFamily::Hypotrochoid, PathFamily::Circle, PathFamily::Lissajous,
                                    PathFamily::Epitrochoid};

void setStatus(Studio& studio, std::string_view text) {
    studio.panel().label(StatusBar1).setCaption(std::string(text));
}

// Rebuilds the path from the family's fields, or says why not; see generatePath.
void makePath(Studio& studio, PathFamily family) {
    std::vector<std::string> fields;
    for (EditName name : controlsOf(family).fields) fields.push_back(studio.panel().edit(name).text());
    const GeneratedPath made = generatePath(family, fields, studio.host().decimalSeparator());
    const PathFamilyTexts& texts = pathFamilyTexts(family);
    if (made.outcome == PathOutcome::BadField || made.outcome == PathOutcome::Overflow) {
        studio.host().showMessage(std::string(texts.badFieldMessage));
        return;
    }
    kCurve& path = studio.CurrentPath();
    path.Empty();
    if (made.outcome == PathOutcome::NoCurve) return;
    for (const kCoord& p : made.points) {
        studio.displayPathCreation(p.X, p.Y);
        path.AddPoint(p.X, p.Y);
    }
    studio.SetUpBezier();
    setStatus(studio, texts.madeStatus);
}

// Marks the bitmap pixel under the pointer: blue on a white background, yellow otherwise.
void markPointer(Studio& studio) {
    const int vx = studio.getXMouse();
    const int vy = studio.getYMouse();
    Canvas& canvas = studio.canvas();
    int bx = 0;
    int by = 0;
    if (!canvas.viewToBitmap(vx, vy, bx, by)) return;
    if (studio.panel().checkBox(cbWhite).checked())
        canvas.setBitmapPixel(bx, by, 0, 0, 255);
    else
        canvas.setBitmapPixel(bx, by, 255, 255, 0);
    studio.notePictureEdited();
    studio.host().showPicture(canvas.bitmap, by, by);
}

bool strokeMayRun(Studio& studio, MouseButtons held) {
    return held.right && !studio.runState().running && studio.panel().radio(rbSetBezier).checked();
}

kCoord ConvertMouseToCoord(Studio& studio, int x, int y) {
    const int scale = studio.panel().trackBar(tbStartScale).position();
    return kCoord(ConvertXtoXCoord(x, scale), ConvertYtoYCoord(y, scale));
}

// The endpoint a right click sets: the fields of A or B, then the other becomes selected.
struct EndpointControls {
    RadioButtonName startButton;
    RadioButtonName endButton;
    EditName startX;
    EditName startY;
    EditName endX;
    EditName endY;
};

constexpr EndpointControls kPathEnds = {rbPathStart, rbPathEnd, eXstart, eYstart, eXend, eYend};
constexpr EndpointControls kRotateEnds = {rbRotateStart,    rbRotateEnd,    editRotateXStart,
                                          editRotateYStart, editRotateXEnd, editRotateYEnd};

void setEndpoint(ControlPanel& panel, const EndpointControls& c, const std::string& x, const std::string& y) {
    RadioButton& start = panel.radio(c.startButton);
    RadioButton& end = panel.radio(c.endButton);
    const bool startSelected = start.checked();
    const bool endSelected = end.checked();
    panel.edit(startSelected ? c.startX : c.endX).setText(x);
    panel.edit(startSelected ? c.startY : c.endY).setText(y);
    start.setChecked(!startSelected);
    end.setChecked(!endSelected);
}

void resetFields(ControlPanel& panel, const EndpointControls& c) {
    for (EditName name : {c.startX, c.startY, c.endX, c.endY}) panel.edit(name).setText("0");
}

}  // namespace

// The image pixel under the pointer, read when asked, never from an event's coordinates.
int Studio::getXMouse() {
    return pinnedPointer_ ? pinnedPointer_->first : host_.pointerInView().first;
}
int Studio::getYMouse() {
    return pinnedPointer_ ? pinnedPointer_->second : host_.pointerInView().second;
}

void Studio::SetUpBezier() {
    plain_ = buildSmoother(*path_, false);
    variable_ = buildSmoother(*path_, true);
    strokeMoved_ = false;
    ++pathSetups_;
}

void Studio::comboPathSelecterChange() {
    for (PathFamily family : kFamilies) panel_.label(controlsOf(family).panel).setVisible(false);
    const int index = panel_.list(comboPathSelecter).itemIndex();
    if (index < 0 || index >= static_cast<int>(std::size(kFamilies))) {
        host_.showMessage("Error with path selection.");
        return;
    }
    panel_.label(controlsOf(kFamilies[index]).panel).setVisible(true);
}

void Studio::btnPathMakeHypotrochoidClick() {
    makePath(*this, PathFamily::Hypotrochoid);
}
void Studio::btnPathMakeCircleClick() {
    makePath(*this, PathFamily::Circle);
}
void Studio::btnPathMakeLissajousClick() {
    makePath(*this, PathFamily::Lissajous);
}
void Studio::btnMakePathEpitrochoidClick() {
    makePath(*this, PathFamily::Epitrochoid);
}

// The dot goes where a deposit at (x, y) would colour: store row py is bitmap row H-1-py.
// Only a placed dot is shown; a point off the picture changes nothing to show.
void Studio::displayPathCreation(double x, double y) {
    if (!panel_.checkBox(cbShowPathDots).checked()) return;
    try {
        // One report per point, as for the vertices of a run.
        bool failX = false, failY = false;
        const int px = canvas_->pixelFromReal(true, x, failX);
        const int py = canvas_->pixelFromReal(false, y, failY);
        if (failX || failY) canvas_->reportMappingError();
        const int row = py < 0 ? -1 : canvas_->bitmap.height - 1 - py;
        if (!canvas_->pixelOnCanvas(px, row)) return;
        canvas_->setBitmapPixel(px, row, 0, 0, 255);
        notePictureEdited();
        host_.showPicture(canvas_->bitmap, row, row);
    } catch (const std::exception& e) {
        host_.showMessage(describeError(e));
    }
}

void Studio::btnLoadPathFromFileClick() {
    const FileDialogRequest request{"Load an Ulvex path", ".", "Ulvex paths (.curve)", "*.curve"};
    const std::optional<std::string> chosen = host_.openFile(request);
    if (!chosen) return;
    loadPathFile(*chosen);
}

void Studio::loadPathFile(const std::string& file) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(file, ec);
    const std::string name = ec ? file : full.string();
    path_->Load(name, host_.decimalSeparator());
    SetUpBezier();
    setStatus(*this, "Loaded " + name);
}

void Studio::Image1MouseDown(MouseButtons held) {
    // The right button edits at the real pointer, never at a recipe's.
    if (held.right) pinnedPointer_.reset();
    if (!strokeMayRun(*this, held)) return;
    lastStrokeX_ = -10;
    lastStrokeY_ = -10;
    path_->Empty();
}

void Studio::Image1MouseMove(MouseButtons held) {
    // A recipe's pointer holds until the user moves the real one over the picture.
    pinnedPointer_.reset();
    if (!strokeMayRun(*this, held)) return;
    const int x = getXMouse();
    const int y = getYMouse();
    strokeMoved_ = true;
    // Exact for every pair of 32-bit pixels, where int squares could overflow.
    const long double dx = static_cast<long double>(x) - lastStrokeX_;
    const long double dy = static_cast<long double>(y) - lastStrokeY_;
    const long double dist = std::sqrt(dy * dy + dx * dx);
    if (dist > panel_.trackBar(tbBezierMouse).position()) {
        path_->AppendCoord(ConvertMouseToCoord(*this, x, y));
        lastStrokeX_ = x;
        lastStrokeY_ = y;
    }
    markPointer(*this);
}

void Studio::Image1MouseUp() {
    if (strokeMoved_) SetUpBezier();
}

void Studio::Image1ContextPopup() {
    if (panel_.radio(rbSetBezier).checked()) return;
    const long double s = panel_.trackBar(tbStartScale).position() / 100.0L;
    const double x = static_cast<double>(getXMouse() * (2 * s / 600) - s);
    const double y = static_cast<double>(s - getYMouse() * (2 * s / 600));
    const EndpointControls& ends = panel_.radio(rbSetPath).checked() ? kPathEnds : kRotateEnds;
    setEndpoint(panel_, ends, formatFixed(x, 3), formatFixed(y, 3));
    markPointer(*this);
}

void Studio::btnResetPathClick() {
    resetFields(panel_, kPathEnds);
}
void Studio::btnResetRotateClick() {
    resetFields(panel_, kRotateEnds);
}

}  // namespace quill
