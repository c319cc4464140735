#pragma once
// Every control's name as a constant typed by the control's kind (panel_.trackBar(tbSteps)):
// a mistyped name does not compile, nor does asking for a track bar by a label's name. The
// constants carry the names the window, the settings file and the recipes know the
// controls by; one test resolves every constant in the inventory to a control of its kind.
#include <string_view>

#include "panel/Control.h"

namespace quill {

// A control's name, typed by the control's kind.
template <ControlKind K>
class ControlName {
public:
    static constexpr ControlKind kind = K;
    explicit constexpr ControlName(const char* name) : name_(name) {}
    constexpr const char* c_str() const { return name_; }
    constexpr std::string_view view() const { return name_; }

private:
    const char* name_;
};

using TrackBarName = ControlName<ControlKind::TrackBar>;
using CheckBoxName = ControlName<ControlKind::CheckBox>;
using RadioButtonName = ControlName<ControlKind::RadioButton>;
using ListName = ControlName<ControlKind::List>;
using EditName = ControlName<ControlKind::Edit>;
using LabelName = ControlName<ControlKind::Label>;
using ButtonName = ControlName<ControlKind::Button>;
using ProgressBarName = ControlName<ControlKind::ProgressBar>;
using PanelName = ControlName<ControlKind::Panel>;

// A name of any kind, for lists that mix kinds (the controls a handler shows or hides).
class AnyControlName {
public:
    template <ControlKind K>
    constexpr AnyControlName(ControlName<K> name) : name_(name.c_str()), kind_(K) {}
    constexpr const char* c_str() const { return name_; }
    constexpr std::string_view view() const { return name_; }
    constexpr ControlKind kind() const { return kind_; }

private:
    const char* name_;
    ControlKind kind_;
};

// The names by where the controls sit, in the order the panel creates them.

// The tab strip and the page of each tab (only the chosen tab's page shows).
#define QUILL_CONTROLS_TABS(X) \
    X(List, TabControl1)       \
    X(Panel, panelFunction)    \
    X(Panel, Panel4)           \
    X(Panel, panelColors)      \
    X(Panel, panelStartEnd)    \
    X(Panel, panelPoints)      \
    X(Panel, panelSVG)         \
    X(Panel, panelPaths)

// The Function tab: the style, its shape options, the rocker and rocks.
#define QUILL_CONTROLS_FUNCTION_TAB(X)    \
    X(List, comboStyleSelector)           \
    X(List, comboEllipseWidth)            \
    X(List, comboEllipseHeight)           \
    X(TrackBar, tbLissaDelta)             \
    X(Label, labelLissaDelta)             \
    X(CheckBox, cb31)                     \
    X(TrackBar, tbRocks)                  \
    X(Label, labelRocks)                  \
    X(Label, labelRocksLabel)             \
    X(Label, labelRockerLabel)            \
    X(TrackBar, tbRockerAmountStart)      \
    X(Label, labelRockerAmountStart)      \
    X(Label, labelRockerAmountStartLabel) \
    X(TrackBar, tbRockerAmountEnd)        \
    X(Label, labelRockerAmountEnd)        \
    X(Label, labelRockerAmountEndLabel)   \
    X(Button, btnLoadPathFromFile)

// The Colors tab: start and end colours, their swatches, the colouring and the amounts.
#define QUILL_CONTROLS_COLORS_TAB(X) \
    X(TrackBar, tbStartMaxRed)       \
    X(Label, labelStartMaxRed)       \
    X(TrackBar, tbStartMaxGreen)     \
    X(Label, labelStartMaxGreen)     \
    X(TrackBar, tbStartMaxBlue)      \
    X(Label, labelStartMaxBlue)      \
    X(Label, labelStartColorSwatch)  \
    X(TrackBar, tbEndMaxRed)         \
    X(Label, labelEndMaxRed)         \
    X(TrackBar, tbEndMaxGreen)       \
    X(Label, labelEndMaxGreen)       \
    X(TrackBar, tbEndMaxBlue)        \
    X(Label, labelEndMaxBlue)        \
    X(Label, labelEndColorSwatch)    \
    X(CheckBox, cbWhite)             \
    X(CheckBox, cbNewColor)          \
    X(List, cbThetaColorMultiplier)  \
    X(List, cbStepColorMultiplier)   \
    X(TrackBar, tbAmountStart)       \
    X(Label, labelAmountStart)       \
    X(TrackBar, tbAmountEnd)         \
    X(Label, labelAmountEnd)

// The Values tab: steps, percentage, and the start/end pairs with their lock boxes.
#define QUILL_CONTROLS_VALUES_TAB(X) \
    X(TrackBar, tbSteps)             \
    X(Label, labelSteps)             \
    X(TrackBar, tbPercentToComplete) \
    X(Label, labelPercentToComplete) \
    X(TrackBar, tbStartRadius)       \
    X(Label, labelStartRadius)       \
    X(CheckBox, cbRadius)            \
    X(TrackBar, tbEndRadius)         \
    X(Label, labelEndRadius)         \
    X(TrackBar, tbStartIota)         \
    X(Label, labelStartIota)         \
    X(CheckBox, cbIota)              \
    X(TrackBar, tbEndIota)           \
    X(Label, labelEndIota)           \
    X(TrackBar, tbStartBumps)        \
    X(Label, labelStartBumps)        \
    X(CheckBox, cbBumps)             \
    X(TrackBar, tbEndBumps)          \
    X(Label, labelEndBumps)          \
    X(TrackBar, tbStartDepth)        \
    X(Label, labelStartDepth)        \
    X(CheckBox, cbDepth)             \
    X(TrackBar, tbEndDepth)          \
    X(Label, labelEndDepth)          \
    X(TrackBar, tbGrainStart)        \
    X(Label, labelGrainStart)

// The Points tab: what the right button sets, the rotate and path endpoints and sources.
#define QUILL_CONTROLS_POINTS_TAB(X)  \
    X(RadioButton, rbSetRotation)     \
    X(RadioButton, rbSetPath)         \
    X(RadioButton, rbSetBezier)       \
    X(TrackBar, tbBezierMouse)        \
    X(Label, labelBezierMouse)        \
    X(CheckBox, cbUseBrokenBezier)    \
    X(RadioButton, rbRotateStart)     \
    X(Edit, editRotateXStart)         \
    X(Edit, editRotateYStart)         \
    X(RadioButton, rbRotateEnd)       \
    X(Edit, editRotateXEnd)           \
    X(Edit, editRotateYEnd)           \
    X(Button, btnResetRotate)         \
    X(CheckBox, cbMoveRotation)       \
    X(CheckBox, cbWobbleRotation)     \
    X(RadioButton, rbStraightRotate)  \
    X(RadioButton, rbUseBezierRotate) \
    X(RadioButton, rbFollowRotate)    \
    X(Panel, Panel8)                  \
    X(RadioButton, rbPathStart)       \
    X(Edit, eXstart)                  \
    X(Edit, eYstart)                  \
    X(RadioButton, rbPathEnd)         \
    X(Edit, eXend)                    \
    X(Edit, eYend)                    \
    X(Button, btnResetPath)           \
    X(RadioButton, rbStraightPath)    \
    X(RadioButton, rbUseBezier)       \
    X(RadioButton, rbFollow)

// The SVG tab: what the vector document's writer reads.
#define QUILL_CONTROLS_SVG_TAB(X)        \
    X(TrackBar, tbSVGfillOpacityStart)   \
    X(Label, labelSVGfillOpacityStart)   \
    X(TrackBar, tbSVGfillOpacityEnd)     \
    X(Label, labelSVGfillOpacityEnd)     \
    X(TrackBar, tbSVGstrokeOpacityStart) \
    X(Label, labelSVGstrokeOpacityStart) \
    X(TrackBar, tbSVGstrokeOpacityEnd)   \
    X(Label, labelSVGstrokeOpacityEnd)   \
    X(TrackBar, tbSVGstrokeWidthStart)   \
    X(Label, labelSVGstrokeWidthStart)   \
    X(TrackBar, tbSVGstrokeWidthEnd)     \
    X(Label, labelSVGstrokeWidthEnd)     \
    X(CheckBox, cbCloseSVG)              \
    X(CheckBox, cbSVGfillPolygons)       \
    X(CheckBox, cbSVGdrawStrokes)        \
    X(CheckBox, cbSVGbezier)

// The Path tab: the path generators, each on its own panel.
#define QUILL_CONTROLS_PATH_TAB(X)     \
    X(List, comboPathSelecter)         \
    X(CheckBox, cbShowPathDots)        \
    X(Panel, panelPathHypotrochoid)    \
    X(Edit, editPathHypotrochoidA)     \
    X(Edit, editPathHypotrochoidB)     \
    X(Edit, editPathHypotrochoidH)     \
    X(Button, btnPathMakeHypotrochoid) \
    X(Panel, panelPathCircle)          \
    X(Edit, editPathCircleRadius)      \
    X(Edit, editPathCircleBumps)       \
    X(Edit, editPathCircleAmplitude)   \
    X(Button, btnPathMakeCircle)       \
    X(Panel, panelPathLissajous)       \
    X(Edit, editPathLissajousRadius1)  \
    X(Edit, editPathLissajousOmega1)   \
    X(Edit, editPathLissajousDelta1)   \
    X(Edit, editPathLissajousRadius2)  \
    X(Edit, editPathLissajousOmega2)   \
    X(Edit, editPathLissajousDelta2)   \
    X(Button, btnPathMakeLissajous)    \
    X(Panel, panelPathEpitrochoid)     \
    X(Edit, editPathEpitrochoidA)      \
    X(Edit, editPathEpitrochoidB)      \
    X(Edit, editPathEpitrochoidH)      \
    X(Button, btnMakePathEpitrochoid)

// Draw, Clear, Save and the transparency beside them.
#define QUILL_CONTROLS_ACTIONS(X) \
    X(Button, btnByParameters)    \
    X(Button, btnClear)           \
    X(Button, buttonSaveImage)    \
    X(CheckBox, cbDrawEachStep)   \
    X(CheckBox, cbTransparent)    \
    X(TrackBar, tbOpacity)        \
    X(Label, labelOpacity)        \
    X(Label, labelOpacityLabel)

// The controls that nothing shows; several carry stored settings.
#define QUILL_CONTROLS_HIDDEN(X) \
    X(TrackBar, tbLimitStart)    \
    X(Label, labelLimitStart)    \
    X(TrackBar, tbLimitEnd)      \
    X(Label, labelLimitEnd)      \
    X(TrackBar, tbStartScale)    \
    X(Label, labelStartScale)    \
    X(TrackBar, tbEndScale)      \
    X(Label, labelEndScale)      \
    X(CheckBox, cbScale)         \
    X(TrackBar, tbGrainEnd)      \
    X(Label, labelGrainEnd)      \
    X(List, cbImageWidth)        \
    X(List, cbImageHeight)       \
    X(Button, btnLoadUserCurve)  \
    X(Button, btnSpamUserCurve)

// The progress bar and the status line under the picture.
#define QUILL_CONTROLS_BOTTOM_STRIP(X) \
    X(ProgressBar, pbSteps)            \
    X(Label, StatusBar1)

// The frame batch ("Make Frames"), on its hidden panel.
#define QUILL_CONTROLS_FRAME_BATCH(X)       \
    X(Panel, panelAnimation)                \
    X(TrackBar, tbFrames)                   \
    X(Label, labelFrames)                   \
    X(CheckBox, cbTTTTOffset)               \
    X(Edit, editAnimationStartChangeRadius) \
    X(TrackBar, tbAnimationStartFreqRadius) \
    X(Label, labelAnimationStartFreqRadius) \
    X(Edit, editAnimationEndChangeRadius)   \
    X(TrackBar, tbAnimationEndFreqRadius)   \
    X(Label, labelAnimationEndFreqRadius)   \
    X(Edit, editAnimationStartChangeAngle)  \
    X(TrackBar, tbAnimationStartFreqAngle)  \
    X(Label, labelAnimationStartFreqAngle)  \
    X(Edit, editAnimationEndChangeAngle)    \
    X(TrackBar, tbAnimationEndFreqAngle)    \
    X(Label, labelAnimationEndFreqAngle)    \
    X(Edit, editAnimationStartChangeBumps)  \
    X(TrackBar, tbAnimationStartFreqBumps)  \
    X(Label, labelAnimationStartFreqBumps)  \
    X(Edit, editAnimationEndChangeBumps)    \
    X(TrackBar, tbAnimationEndFreqBumps)    \
    X(Label, labelAnimationEndFreqBumps)    \
    X(Edit, editAnimationStartChangeSmooth) \
    X(TrackBar, tbAnimationStartFreqSmooth) \
    X(Label, labelAnimationStartFreqSmooth) \
    X(Edit, editAnimationEndChangeSmooth)   \
    X(TrackBar, tbAnimationEndFreqSmooth)   \
    X(Label, labelAnimationEndFreqSmooth)   \
    X(List, comboAnimationRocks)            \
    X(TrackBar, tbAnimationFreqRocks)       \
    X(Label, labelAnimationFreqRocks)       \
    X(TrackBar, tbAnimationRocker)          \
    X(Label, labelAnimationRocker)          \
    X(TrackBar, tbAnimationFreqRocker)      \
    X(Label, labelAnimationFreqRocker)      \
    X(List, comboAnimationEllipseWidth)     \
    X(TrackBar, tbAnimationFreqW)           \
    X(Label, labelAnimationFreqW)           \
    X(List, comboAnimationEllipseHeight)    \
    X(TrackBar, tbAnimationFreqH)           \
    X(Label, labelAnimationFreqH)           \
    X(Button, btnSecretButton)              \
    X(CheckBox, cbStopMakingFrames)         \
    X(Panel, panelAnimationNE)              \
    X(ProgressBar, pbAnimationFrames)

// All of them.
#define QUILL_CONTROLS(X)          \
    QUILL_CONTROLS_TABS(X)         \
    QUILL_CONTROLS_FUNCTION_TAB(X) \
    QUILL_CONTROLS_COLORS_TAB(X)   \
    QUILL_CONTROLS_VALUES_TAB(X)   \
    QUILL_CONTROLS_POINTS_TAB(X)   \
    QUILL_CONTROLS_SVG_TAB(X)      \
    QUILL_CONTROLS_PATH_TAB(X)     \
    QUILL_CONTROLS_ACTIONS(X)      \
    QUILL_CONTROLS_HIDDEN(X)       \
    QUILL_CONTROLS_BOTTOM_STRIP(X) \
    QUILL_CONTROLS_FRAME_BATCH(X)

#define QUILL_CONTROL_NAME(kind, name) inline constexpr ControlName<ControlKind::kind> name{#name};
QUILL_CONTROLS(QUILL_CONTROL_NAME)
#undef QUILL_CONTROL_NAME

// Every constant above, in the inventory's order.
#define QUILL_CONTROL_ENTRY(kind, name) AnyControlName(name),
inline constexpr AnyControlName kControlNames[] = {QUILL_CONTROLS(QUILL_CONTROL_ENTRY)};
#undef QUILL_CONTROL_ENTRY
#undef QUILL_CONTROLS_TABS
#undef QUILL_CONTROLS_FUNCTION_TAB
#undef QUILL_CONTROLS_COLORS_TAB
#undef QUILL_CONTROLS_VALUES_TAB
#undef QUILL_CONTROLS_POINTS_TAB
#undef QUILL_CONTROLS_SVG_TAB
#undef QUILL_CONTROLS_PATH_TAB
#undef QUILL_CONTROLS_ACTIONS
#undef QUILL_CONTROLS_HIDDEN
#undef QUILL_CONTROLS_BOTTOM_STRIP
#undef QUILL_CONTROLS_FRAME_BATCH
#undef QUILL_CONTROLS

}  // namespace quill
