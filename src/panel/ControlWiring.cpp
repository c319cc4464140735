// How the controls are wired to each other: the handlers the panel gives its own controls
// (value labels, lock boxes, the grain pairing, the colour swatches, the colour multiplier
// lists) and the routines that loading relies on (UpdateSwatch, SetTrackBars,
// unTickStartEndCheckBoxes).
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "panel/ControlPanel.h"
#include "panel/ValueText.h"

namespace quill {
namespace {

// How a bar's position is turned into its label's text. The Integer and HundredthsFixed forms
// ignore the panel's decimal separator; the three general forms use it.
enum class LabelFormat { Integer, HundredthsFixed, HundredthsGeneral, ThousandthsGeneral, UnitsGeneral };

// Pairs a bar with the label that shows its value. The fields are typed names, so a pair written
// in the wrong order does not compile.
struct LabelRule {
    TrackBarName bar;
    LabelName label;
    LabelFormat format;
};

// wireValueLabels assigns each listed bar's onChange outright, replacing any earlier handler. This
// table must therefore be applied before anything that chains onto a bar. Bars missing from it get
// no label handler at all.
constexpr LabelRule kLabelRules[] = {
    {tbSteps, labelSteps, LabelFormat::Integer},
    {tbPercentToComplete, labelPercentToComplete, LabelFormat::Integer},
    {tbStartRadius, labelStartRadius, LabelFormat::HundredthsFixed},
    {tbEndRadius, labelEndRadius, LabelFormat::HundredthsFixed},
    {tbStartIota, labelStartIota, LabelFormat::Integer},
    {tbEndIota, labelEndIota, LabelFormat::Integer},
    {tbStartBumps, labelStartBumps, LabelFormat::Integer},
    {tbEndBumps, labelEndBumps, LabelFormat::Integer},
    {tbStartDepth, labelStartDepth, LabelFormat::Integer},
    {tbEndDepth, labelEndDepth, LabelFormat::Integer},
    {tbGrainStart, labelGrainStart, LabelFormat::Integer},
    {tbGrainEnd, labelGrainEnd, LabelFormat::Integer},
    {tbLimitStart, labelLimitStart, LabelFormat::Integer},
    {tbLimitEnd, labelLimitEnd, LabelFormat::Integer},
    {tbStartScale, labelStartScale, LabelFormat::HundredthsFixed},
    {tbEndScale, labelEndScale, LabelFormat::HundredthsFixed},
    {tbAmountStart, labelAmountStart, LabelFormat::HundredthsFixed},
    {tbAmountEnd, labelAmountEnd, LabelFormat::HundredthsFixed},
    {tbStartMaxRed, labelStartMaxRed, LabelFormat::Integer},
    {tbStartMaxGreen, labelStartMaxGreen, LabelFormat::Integer},
    {tbStartMaxBlue, labelStartMaxBlue, LabelFormat::Integer},
    {tbEndMaxRed, labelEndMaxRed, LabelFormat::Integer},
    {tbEndMaxGreen, labelEndMaxGreen, LabelFormat::Integer},
    {tbEndMaxBlue, labelEndMaxBlue, LabelFormat::Integer},
    {tbLissaDelta, labelLissaDelta, LabelFormat::Integer},
    {tbRocks, labelRocks, LabelFormat::Integer},
    {tbRockerAmountStart, labelRockerAmountStart, LabelFormat::HundredthsGeneral},
    {tbRockerAmountEnd, labelRockerAmountEnd, LabelFormat::HundredthsGeneral},
    {tbOpacity, labelOpacity, LabelFormat::Integer},
    {tbBezierMouse, labelBezierMouse, LabelFormat::Integer},
    {tbSVGfillOpacityStart, labelSVGfillOpacityStart, LabelFormat::Integer},
    {tbSVGfillOpacityEnd, labelSVGfillOpacityEnd, LabelFormat::Integer},
    {tbSVGstrokeOpacityStart, labelSVGstrokeOpacityStart, LabelFormat::Integer},
    {tbSVGstrokeOpacityEnd, labelSVGstrokeOpacityEnd, LabelFormat::Integer},
    {tbSVGstrokeWidthStart, labelSVGstrokeWidthStart, LabelFormat::ThousandthsGeneral},
    {tbSVGstrokeWidthEnd, labelSVGstrokeWidthEnd, LabelFormat::ThousandthsGeneral},
    {tbFrames, labelFrames, LabelFormat::Integer},
    {tbAnimationStartFreqRadius, labelAnimationStartFreqRadius, LabelFormat::Integer},
    {tbAnimationEndFreqRadius, labelAnimationEndFreqRadius, LabelFormat::Integer},
    {tbAnimationStartFreqAngle, labelAnimationStartFreqAngle, LabelFormat::Integer},
    {tbAnimationEndFreqAngle, labelAnimationEndFreqAngle, LabelFormat::Integer},
    {tbAnimationStartFreqBumps, labelAnimationStartFreqBumps, LabelFormat::Integer},
    {tbAnimationEndFreqBumps, labelAnimationEndFreqBumps, LabelFormat::Integer},
    {tbAnimationStartFreqSmooth, labelAnimationStartFreqSmooth, LabelFormat::Integer},
    {tbAnimationEndFreqSmooth, labelAnimationEndFreqSmooth, LabelFormat::Integer},
    {tbAnimationFreqRocks, labelAnimationFreqRocks, LabelFormat::UnitsGeneral},
    {tbAnimationFreqRocker, labelAnimationFreqRocker, LabelFormat::UnitsGeneral},
    {tbAnimationFreqW, labelAnimationFreqW, LabelFormat::UnitsGeneral},
    {tbAnimationFreqH, labelAnimationFreqH, LabelFormat::UnitsGeneral},
    {tbAnimationRocker, labelAnimationRocker, LabelFormat::HundredthsGeneral},
};

// A lock box and the start and end bars it ties together.
struct LockRule {
    CheckBoxName box;
    TrackBarName start;
    TrackBarName end;
};

constexpr LockRule kLocks[] = {
    {cbRadius, tbStartRadius, tbEndRadius}, {cbIota, tbStartIota, tbEndIota},
    {cbBumps, tbStartBumps, tbEndBumps},    {cbDepth, tbStartDepth, tbEndDepth},
    {cbScale, tbStartScale, tbEndScale},
};

// Reads the panel's separator on every call, so a new separator shows in a label only after that
// label's bar next fires its handler.
std::string labelText(const ControlPanel& panel, LabelFormat format, int position) {
    switch (format) {
        case LabelFormat::Integer:
            return integerText(position);
        case LabelFormat::HundredthsFixed:
            return hundredthsFixed(position);
        case LabelFormat::HundredthsGeneral:
            return hundredthsGeneral(position, panel.decimalSeparator());
        case LabelFormat::ThousandthsGeneral:
            return thousandthsGeneral(position, panel.decimalSeparator());
        case LabelFormat::UnitsGeneral:
            return unitsGeneral(position, panel.decimalSeparator());
    }
    // Reached only for a value outside the enum's listed members.
    return integerText(position);
}

// Adds work after (or before) what the handler already does.
void runAfter(TrackBar& bar, std::function<void()> extra) {
    // Moves the existing handler into the new lambda, so every call adds one layer. A bar wired
    // several times runs its handlers oldest first, and an empty earlier handler is skipped.
    bar.onChange = [first = std::move(bar.onChange), extra = std::move(extra)] {
        if (first) first();
        extra();
    };
}

// The mirror of runAfter: the extra work runs first, then whatever handler the bar already had.
void runBefore(TrackBar& bar, std::function<void()> extra) {
    bar.onChange = [then = std::move(bar.onChange), extra = std::move(extra)] {
        extra();
        if (then) then();
    };
}

void wireValueLabels(ControlPanel& panel) {
    for (const LabelRule& rule : kLabelRules) {
        TrackBar* bar = &panel.trackBar(rule.bar);
        Label* label = &panel.label(rule.label);
        // Captures the panel by reference and raw pointers into its inventory, so the handler is
        // valid only while that panel lives. ControlPanel cannot be copied, which keeps the
        // pointers tied to one panel.
        bar->onChange = [&panel, bar, label, format = rule.format] {
            label->setCaption(labelText(panel, format, bar->position()));
        };
    }
}

// While a lock box is ticked each bar of its pair drags the other along. The scale pair
// moves its partner before its own label, the others after.
void wireLocks(ControlPanel& panel) {
    // Both bars are hooked, so while the box is ticked, moving either bar moves the other. The
    // echo ends only if setPosition fires onChange just when the position actually changes, as
    // ControlText.h says; otherwise the pair would call each other without end.
    for (const LockRule& rule : kLocks) {
        CheckBox* box = &panel.checkBox(rule.box);
        TrackBar* start = &panel.trackBar(rule.start);
        TrackBar* end = &panel.trackBar(rule.end);
        // Only the scale pair runs its copy before its label. Comparing the views compares the
        // text of the names, not their addresses.
        const bool before = rule.box.view() == cbScale.view();
        // Both helpers have the same signature, so the conditional picks either one as the same
        // function-pointer type.
        auto attach = before ? runBefore : runAfter;
        // With the box ticked and start moved to 30: start's label updates first, then end is set
        // to 30, and end's own handler runs. That handler's copy back finds start already at 30.
        attach(*start, [box, start, end] {
            if (box->checked()) end->setPosition(start->position());
        });
        attach(*end, [box, start, end] {
            if (box->checked()) start->setPosition(end->position());
        });
        // Ticking and unticking alike copy the start onto the end.
        box->onClick = [start, end] { end->setPosition(start->position()); };
    }
}

// UpdateSwatch tests for exactly 'start', so the end bars' 'End', like any other text, selects the
// end colours.
void wireSwatches(ControlPanel& panel) {
    for (TrackBarName name : {tbStartMaxRed, tbStartMaxGreen, tbStartMaxBlue})
        runAfter(panel.trackBar(name), [&panel] { panel.UpdateSwatch("start"); });
    for (TrackBarName name : {tbEndMaxRed, tbEndMaxGreen, tbEndMaxBlue})
        runAfter(panel.trackBar(name), [&panel] { panel.UpdateSwatch("End"); });
}

void wirePartners(ControlPanel& panel) {
    TrackBar* grainStart = &panel.trackBar(tbGrainStart);
    TrackBar* grainEnd = &panel.trackBar(tbGrainEnd);
    // Grain start drags grain end with no lock box, but not the other way round; grain end is
    // among the controls nothing shows.
    runAfter(*grainStart, [grainStart, grainEnd] { grainEnd->setPosition(grainStart->position()); });

    TrackBar* frames = &panel.trackBar(tbFrames);
    ProgressBar* progress = &panel.progressBar(pbAnimationFrames);
    // Whenever the frame count changes, it becomes the frames progress bar's maximum.
    runAfter(*frames, [frames, progress] { progress->setMax(frames->position()); });
}

void wireMultipliers(ControlPanel& panel) {
    ListControl* step = &panel.list(cbStepColorMultiplier);
    // The chosen index itself is stored as the multiplier, so the entry order must match the
    // values. When nothing is chosen, the stored value is -1, as the header's range notes.
    step->onChange = [&panel, step] { panel.stepColorMultiplier = step->itemIndex(); };
    ListControl* theta = &panel.list(cbThetaColorMultiplier);
    theta->onChange = [&panel, theta] { panel.thetaColorMultiplier = theta->itemIndex(); };
}

}  // namespace

// The order matters. Value labels replace each bar's handler, and the later steps chain onto those
// handlers or set box and list handlers. Running wireValueLabels last would erase the locks,
// swatches and partners.
void wireHandlers(ControlPanel& panel) {
    wireValueLabels(panel);
    wireLocks(panel);
    wireSwatches(panel);
    wirePartners(panel);
    wireMultipliers(panel);
}

void ControlPanel::UpdateSwatch(const std::string& which) {
    const bool start = which == "start";
    // The bool indexes the table: false picks row 0 (the end bars) and true picks row 1 (the start
    // bars), so the rows must stay in this order.
    const TrackBarName names[2][3] = {{tbEndMaxRed, tbEndMaxGreen, tbEndMaxBlue},
                                      {tbStartMaxRed, tbStartMaxGreen, tbStartMaxBlue}};
    const int r = trackBar(names[start][0]).position();
    const int g = trackBar(names[start][1]).position();
    const int b = trackBar(names[start][2]).position();
    Label& swatch = label(start ? labelStartColorSwatch : labelEndColorSwatch);
    // The positions are clamped to 0..255, so the casts and the grey below stay in a byte.
    swatch.setBackground(
        {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
    // The text is grey, the inverse of the average brightness. With 200, 100 and 30 the sum is
    // 330; divided by 3 that gives 110, so the grey is 145, and a light swatch gets dark text.
    const long double brightness = std::nearbyint(static_cast<long double>(r + g + b) / 3.0L);
    const auto grey = static_cast<std::uint8_t>(255 - static_cast<int>(brightness));
    swatch.setTextColor({grey, grey, grey});
}

void ControlPanel::SetTrackBars() {
    static constexpr TrackBarName kOrder[] = {
        tbStartRadius,
        tbEndRadius,
        tbSteps,
        tbStartMaxRed,
        tbStartMaxGreen,
        tbStartMaxBlue,
        tbEndMaxRed,
        tbEndMaxGreen,
        tbEndMaxBlue,
        tbStartIota,
        tbEndIota,
        tbStartBumps,
        tbEndBumps,
        tbStartDepth,
        tbEndDepth,
        tbAmountStart,
        tbGrainStart,
        tbLimitStart,
        tbAmountEnd,
        tbGrainEnd,
        tbLimitEnd,
        tbStartScale,
        tbEndScale,
        tbOpacity,
        tbAnimationRocker,
        tbAnimationFreqRocks,
        tbAnimationFreqRocker,
        tbAnimationFreqW,
        tbAnimationFreqH,
        tbRockerAmountStart,
        tbRockerAmountEnd,
        tbSVGfillOpacityStart,
        tbSVGfillOpacityEnd,
        tbSVGstrokeOpacityStart,
        tbSVGstrokeOpacityEnd,
        tbSVGstrokeWidthStart,
        tbSVGstrokeWidthEnd,
    };
    // Fires each listed bar's handler once at its present position, so labels, swatches and
    // partners catch up with values that were set without their handlers running. Each start bar
    // comes before its end bar. So while a lock box is still ticked, firing the start drags its
    // end before the end's own turn; likewise grain start drags grain end.
    for (TrackBarName name : kOrder) trackBar(name).fireChange();
}

// Unticks the four lock boxes, the scale box and cbMoveRotation together. If setChecked runs the
// click handler on a change, as ControlText.h describes, then unticking a ticked lock box also
// copies its start onto its end.
void ControlPanel::unTickStartEndCheckBoxes() {
    for (CheckBoxName name : {cbRadius, cbIota, cbBumps, cbDepth, cbScale, cbMoveRotation})
        checkBox(name).setChecked(false);
}

}  // namespace quill
