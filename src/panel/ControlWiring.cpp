// The panel's own handlers: value labels, lock boxes, the grain pairing, the colour swatches
// and the colour multiplier lists, plus the routines that loading relies on.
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

enum class LabelFormat { Integer, HundredthsFixed, HundredthsGeneral, ThousandthsGeneral, UnitsGeneral };

struct LabelRule {
    const char* bar;  // its value label is named "label" + the name without "tb"
    LabelFormat format;
};

constexpr LabelRule kLabelRules[] = {
    {"tbSteps", LabelFormat::Integer},
    {"tbPercentToComplete", LabelFormat::Integer},
    {"tbStartRadius", LabelFormat::HundredthsFixed},
    {"tbEndRadius", LabelFormat::HundredthsFixed},
    {"tbStartIota", LabelFormat::Integer},
    {"tbEndIota", LabelFormat::Integer},
    {"tbStartBumps", LabelFormat::Integer},
    {"tbEndBumps", LabelFormat::Integer},
    {"tbStartDepth", LabelFormat::Integer},
    {"tbEndDepth", LabelFormat::Integer},
    {"tbGrainStart", LabelFormat::Integer},
    {"tbGrainEnd", LabelFormat::Integer},
    {"tbLimitStart", LabelFormat::Integer},
    {"tbLimitEnd", LabelFormat::Integer},
    {"tbStartScale", LabelFormat::HundredthsFixed},
    {"tbEndScale", LabelFormat::HundredthsFixed},
    {"tbAmountStart", LabelFormat::HundredthsFixed},
    {"tbAmountEnd", LabelFormat::HundredthsFixed},
    {"tbStartMaxRed", LabelFormat::Integer},
    {"tbStartMaxGreen", LabelFormat::Integer},
    {"tbStartMaxBlue", LabelFormat::Integer},
    {"tbEndMaxRed", LabelFormat::Integer},
    {"tbEndMaxGreen", LabelFormat::Integer},
    {"tbEndMaxBlue", LabelFormat::Integer},
    {"tbLissaDelta", LabelFormat::Integer},
    {"tbRocks", LabelFormat::Integer},
    {"tbRockerAmountStart", LabelFormat::HundredthsGeneral},
    {"tbRockerAmountEnd", LabelFormat::HundredthsGeneral},
    {"tbOpacity", LabelFormat::Integer},
    {"tbBezierMouse", LabelFormat::Integer},
    {"tbSVGfillOpacityStart", LabelFormat::Integer},
    {"tbSVGfillOpacityEnd", LabelFormat::Integer},
    {"tbSVGstrokeOpacityStart", LabelFormat::Integer},
    {"tbSVGstrokeOpacityEnd", LabelFormat::Integer},
    {"tbSVGstrokeWidthStart", LabelFormat::ThousandthsGeneral},
    {"tbSVGstrokeWidthEnd", LabelFormat::ThousandthsGeneral},
    {"tbFrames", LabelFormat::Integer},
    {"tbAnimationStartFreqRadius", LabelFormat::Integer},
    {"tbAnimationEndFreqRadius", LabelFormat::Integer},
    {"tbAnimationStartFreqAngle", LabelFormat::Integer},
    {"tbAnimationEndFreqAngle", LabelFormat::Integer},
    {"tbAnimationStartFreqBumps", LabelFormat::Integer},
    {"tbAnimationEndFreqBumps", LabelFormat::Integer},
    {"tbAnimationStartFreqSmooth", LabelFormat::Integer},
    {"tbAnimationEndFreqSmooth", LabelFormat::Integer},
    {"tbAnimationFreqRocks", LabelFormat::UnitsGeneral},
    {"tbAnimationFreqRocker", LabelFormat::UnitsGeneral},
    {"tbAnimationFreqW", LabelFormat::UnitsGeneral},
    {"tbAnimationFreqH", LabelFormat::UnitsGeneral},
    {"tbAnimationRocker", LabelFormat::HundredthsGeneral},
};

struct LockRule {
    const char* box;
    const char* start;
    const char* end;
};

constexpr LockRule kLocks[] = {
    {"cbRadius", "tbStartRadius", "tbEndRadius"}, {"cbIota", "tbStartIota", "tbEndIota"},
    {"cbBumps", "tbStartBumps", "tbEndBumps"},    {"cbDepth", "tbStartDepth", "tbEndDepth"},
    {"cbScale", "tbStartScale", "tbEndScale"},
};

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
    return integerText(position);
}

// Adds work after (or before) what the handler already does.
void runAfter(TrackBar& bar, std::function<void()> extra) {
    bar.onChange = [first = std::move(bar.onChange), extra = std::move(extra)] {
        if (first) first();
        extra();
    };
}

void runBefore(TrackBar& bar, std::function<void()> extra) {
    bar.onChange = [then = std::move(bar.onChange), extra = std::move(extra)] {
        extra();
        if (then) then();
    };
}

void wireValueLabels(ControlPanel& panel) {
    for (const LabelRule& rule : kLabelRules) {
        TrackBar* bar = &panel.trackBar(rule.bar);
        Label* label = &panel.label("label" + std::string(rule.bar + 2));
        bar->onChange = [&panel, bar, label, format = rule.format] {
            label->setCaption(labelText(panel, format, bar->position()));
        };
    }
}

// While a lock box is ticked each bar of its pair drags the other along. The scale pair
// moves its partner before its own label, the others after.
void wireLocks(ControlPanel& panel) {
    for (const LockRule& rule : kLocks) {
        CheckBox* box = &panel.checkBox(rule.box);
        TrackBar* start = &panel.trackBar(rule.start);
        TrackBar* end = &panel.trackBar(rule.end);
        const bool before = std::string_view(rule.box) == "cbScale";
        auto attach = before ? runBefore : runAfter;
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

void wireSwatches(ControlPanel& panel) {
    for (const char* name : {"tbStartMaxRed", "tbStartMaxGreen", "tbStartMaxBlue"})
        runAfter(panel.trackBar(name), [&panel] { panel.UpdateSwatch("start"); });
    for (const char* name : {"tbEndMaxRed", "tbEndMaxGreen", "tbEndMaxBlue"})
        runAfter(panel.trackBar(name), [&panel] { panel.UpdateSwatch("End"); });
}

void wirePartners(ControlPanel& panel) {
    TrackBar* grainStart = &panel.trackBar("tbGrainStart");
    TrackBar* grainEnd = &panel.trackBar("tbGrainEnd");
    runAfter(*grainStart, [grainStart, grainEnd] { grainEnd->setPosition(grainStart->position()); });

    TrackBar* frames = &panel.trackBar("tbFrames");
    ProgressBar* progress = &panel.progressBar("pbAnimationFrames");
    runAfter(*frames, [frames, progress] { progress->setMax(frames->position()); });
}

void wireMultipliers(ControlPanel& panel) {
    ListControl* step = &panel.list("cbStepColorMultiplier");
    step->onChange = [&panel, step] { panel.stepColorMultiplier = step->itemIndex(); };
    ListControl* theta = &panel.list("cbThetaColorMultiplier");
    theta->onChange = [&panel, theta] { panel.thetaColorMultiplier = theta->itemIndex(); };
}

}  // namespace

void wireHandlers(ControlPanel& panel) {
    wireValueLabels(panel);
    wireLocks(panel);
    wireSwatches(panel);
    wirePartners(panel);
    wireMultipliers(panel);
}

void ControlPanel::UpdateSwatch(const std::string& which) {
    const bool start = which == "start";
    const char* const names[2][3] = {{"tbEndMaxRed", "tbEndMaxGreen", "tbEndMaxBlue"},
                                     {"tbStartMaxRed", "tbStartMaxGreen", "tbStartMaxBlue"}};
    const int r = trackBar(names[start][0]).position();
    const int g = trackBar(names[start][1]).position();
    const int b = trackBar(names[start][2]).position();
    Label& swatch = label(start ? "labelStartColorSwatch" : "labelEndColorSwatch");
    // The positions are clamped to 0..255, so the casts and the grey below stay in a byte.
    swatch.setBackground(
        {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
    const long double brightness = std::nearbyint(static_cast<long double>(r + g + b) / 3.0L);
    const auto grey = static_cast<std::uint8_t>(255 - static_cast<int>(brightness));
    swatch.setTextColor({grey, grey, grey});
}

void ControlPanel::SetTrackBars() {
    static const char* const kOrder[] = {
        "tbStartRadius",
        "tbEndRadius",
        "tbSteps",
        "tbStartMaxRed",
        "tbStartMaxGreen",
        "tbStartMaxBlue",
        "tbEndMaxRed",
        "tbEndMaxGreen",
        "tbEndMaxBlue",
        "tbStartIota",
        "tbEndIota",
        "tbStartBumps",
        "tbEndBumps",
        "tbStartDepth",
        "tbEndDepth",
        "tbAmountStart",
        "tbGrainStart",
        "tbLimitStart",
        "tbAmountEnd",
        "tbGrainEnd",
        "tbLimitEnd",
        "tbStartScale",
        "tbEndScale",
        "tbOpacity",
        "tbAnimationRocker",
        "tbAnimationFreqRocks",
        "tbAnimationFreqRocker",
        "tbAnimationFreqW",
        "tbAnimationFreqH",
        "tbRockerAmountStart",
        "tbRockerAmountEnd",
        "tbSVGfillOpacityStart",
        "tbSVGfillOpacityEnd",
        "tbSVGstrokeOpacityStart",
        "tbSVGstrokeOpacityEnd",
        "tbSVGstrokeWidthStart",
        "tbSVGstrokeWidthEnd",
    };
    for (const char* name : kOrder) trackBar(name).fireChange();
}

void ControlPanel::unTickStartEndCheckBoxes() {
    for (const char* name : {"cbRadius", "cbIota", "cbBumps", "cbDepth", "cbScale", "cbMoveRotation"})
        checkBox(name).setChecked(false);
}

}  // namespace quill
