/*
 * Names the controls a run reads, says why a run cannot start with the current values, and detects
 * changes for View > Live. LiveWatch::changed turns every run control into text in kRunControls
 * order and adds four more values. It compares the result with the list seen last and keeps it.
 * Since seen_ is indexed in that same order, reordering kRunControls changes which remembered
 * value a typed field keeps.
 */
#include "studio/LiveDrawing.h"

#include <algorithm>

#include "base/DrawingStyle.h"
#include "panel/ControlPanel.h"
#include "panel/ControlText.h"
#include "studio/NumberFields.h"
#include "studio/Studio.h"

namespace quill {
namespace {

// Everything a run reads of the controls: the style and its snapshot (DrawParameters), the
// settings read at every step (LiveSettings) and the picture's size.
constexpr AnyControlName kRunControls[] = {
    comboStyleSelector,
    tbSteps,
    tbPercentToComplete,
    eXstart,
    eYstart,
    eXend,
    eYend,
    editRotateXStart,
    editRotateYStart,
    editRotateXEnd,
    editRotateYEnd,
    cbMoveRotation,
    tbStartIota,
    tbEndIota,
    tbStartRadius,
    tbEndRadius,
    tbStartBumps,
    tbEndBumps,
    tbStartDepth,
    tbEndDepth,
    tbStartScale,
    tbEndScale,
    tbLimitStart,
    tbLimitEnd,
    tbGrainStart,
    tbGrainEnd,
    tbStartMaxRed,
    tbStartMaxGreen,
    tbStartMaxBlue,
    tbEndMaxRed,
    tbEndMaxGreen,
    tbEndMaxBlue,
    tbAmountStart,
    tbAmountEnd,
    cbNewColor,
    cbStepColorMultiplier,
    cbThetaColorMultiplier,
    comboEllipseWidth,
    comboEllipseHeight,
    tbLissaDelta,
    cbUseBrokenBezier,
    cb31,
    cbWobbleRotation,
    tbRocks,
    tbRockerAmountStart,
    tbRockerAmountEnd,
    rbStraightPath,
    rbUseBezier,
    rbFollow,
    rbStraightRotate,
    rbUseBezierRotate,
    rbFollowRotate,
    cbImageWidth,
    cbImageHeight,
};

}  // namespace

// The span views a namespace-scope array, so it stays valid for the whole program.
std::span<const AnyControlName> liveRunControls() {
    return kRunControls;
}

bool isLiveRunControl(std::string_view name) {
    return std::any_of(std::begin(kRunControls), std::end(kRunControls),
                       [&](const AnyControlName& c) { return c.view() == name; });
}

// Only the eight endpoint fields are parsed, with the host's separator; the first failure's
// message is returned.
std::string liveRunProblem(Studio& studio) {
    const ControlPanel& panel = studio.panel();
    const char separator = studio.host().decimalSeparator();
    try {
        for (EditName name : {eXstart, eYstart, eXend, eYend, editRotateXStart, editRotateYStart,
                              editRotateXEnd, editRotateYEnd})
            readNumberField(panel, name, separator);
    } catch (const std::exception& e) {
        return e.what();
    }
    // The run's own check (readDrawParameters) for the one style that divides by the delta.
    if (styleAtListIndex(panel.list(comboStyleSelector).itemIndex()) == DrawingStyle::Lissajous &&
        panel.trackBar(tbLissaDelta).position() == 0)
        return "Floating point division by zero";
    return "";
}

bool LiveWatch::changed(const Studio& studio, std::string_view typing) {
    const ControlPanel& panel = studio.panel();
    std::vector<std::string> now;
    now.reserve(std::size(kRunControls) + 4);
    for (std::size_t i = 0; i < std::size(kRunControls); ++i) {
        const AnyControlName& c = kRunControls[i];
        // On a first look seen_ is empty, so i < seen_.size() fails and even the field being typed
        // gives its current text.
        if (!typing.empty() && c.view() == typing && i < seen_.size())
            now.push_back(seen_[i]);
        else
            now.push_back(valueText(*panel.find(c.view())));
    }
    // The multipliers as the run reads them (a style's settings set them with the lists).
    now.push_back(std::to_string(panel.stepColorMultiplier));
    now.push_back(std::to_string(panel.thetaColorMultiplier));
    now.push_back(studio.currentStyle());
    // The count stands for the path, so setting up a new path registers as a change.
    now.push_back(std::to_string(studio.pathSetups()));
    // An empty seen_ differs from any list, because now always holds at least the four extra
    // values.
    if (now == seen_) return false;
    seen_ = std::move(now);
    return true;
}

}  // namespace quill
