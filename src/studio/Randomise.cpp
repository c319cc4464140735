#include "studio/Randomise.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <random>

#include "base/DrawingStyle.h"
#include "panel/ControlPanel.h"
#include "studio/Studio.h"

namespace quill {
namespace {

__extension__ typedef unsigned __int128 Wide;

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// The colour stream's seed: the seed moved by a constant of its own, so that the two streams
// of one seed share nothing.
constexpr std::uint64_t kColourStream = 0x636f6c6f7572ULL;  // "colour"

// One randomised control: its range of values. A track bar takes a position from lo to hi
// (then kept inside its present range), a list an entry index, a box is ticked in lo out
// of 100 draws.
struct Range {
    AnyControlName control;
    int lo, hi;
};

// The shape, for the styles that sweep an outline about its centre. A picture is full when
// its vertices reach enough pixels: the grain follows the steps, so that a run has 60 000 to
// 120 000 vertices (a live run stays quick, and the picture is never a few dots). The radius
// keeps the outlines inside the picture at the scale and path each style's example uses.
constexpr Range kShape[] = {
    {tbSteps, 40, 130},
    {tbStartRadius, 0, 0},  // both radii by kRadius
    {tbEndRadius, 0, 0},
    {tbStartIota, -180, 180},
    {tbEndIota, -180, 180},
    {tbStartBumps, 0, 24},
    {tbEndBumps, 0, 24},
    {tbStartDepth, 2, 14},
    {tbEndDepth, 2, 14},
    {tbGrainStart, 0, 0},  // by the vertex budget
    {tbRocks, 0, 12},
    {tbRockerAmountStart, -200, 200},
    {tbRockerAmountEnd, -200, 200},
    {comboEllipseWidth, 0, 8},
    {comboEllipseHeight, 0, 8},
    {tbLissaDelta, 1, 8},
    {cbWobbleRotation, 30, 0},
    {cb31, 30, 0},
};

// Where a style's shape asks for other ranges.
struct StyleRange {
    DrawingStyle style;
    Range range;
};
constexpr StyleRange kStyleShape[] = {
    // "Line" draws a segment; bumps throw its points far off the line (c / k with k near 0),
    // and a segment reaches new pixels only through more steps.
    {DrawingStyle::Line, {tbStartBumps, 0, 0}},
    {DrawingStyle::Line, {tbEndBumps, 0, 0}},
    {DrawingStyle::Line, {tbSteps, 40, 90}},
    // Its outline reaches new pixels when the pivot wobbles with the radius.
    {DrawingStyle::Line, {cbWobbleRotation, 100, 0}},
    // "Use 031 style thing?" moves that pivot along a diagonal, which folds the loop flat.
    {DrawingStyle::Line, {cb31, 0, 0}},
    // A segment turning through a wide angle sweeps a disc; a narrow turn draws a fan.
    {DrawingStyle::Line, {tbStartIota, -180, -60}},
    {DrawingStyle::Line, {tbEndIota, 60, 180}},
    // Bumps scale the whole sweep by 1 + k: deep ones carry its ends out of the picture.
    {DrawingStyle::Circles, {tbStartDepth, 4, 14}},
    {DrawingStyle::Circles, {tbEndDepth, 4, 14}},
    // A frequency of 0 flattens the figure into a line.
    {DrawingStyle::Lissajous, {comboEllipseWidth, 1, 8}},
    {DrawingStyle::Lissajous, {comboEllipseHeight, 1, 8}},
};

// The two radii: the smaller from lowLeast to lowMost, the larger at least `spread` above it
// and at most highMost, then start and end in either order. Outlines swept over a band of
// radii fill it; two radii close together draw one ring over and over.
struct RadiusRange {
    int lowLeast, lowMost, spread, highMost;
};
constexpr RadiusRange kRadius{20, 70, 60, 140};
// "Line": the radius moves the wobbling pivot, which opens the segment into a loop.
constexpr RadiusRange kLineRadius{90, 130, 30, 200};
// "Ellipses": the ellipse factors (0.25 to 1.25) make the outlines smaller than the radius.
constexpr RadiusRange kEllipseRadius{30, 80, 70, 170};

constexpr long kLeastVertices = 60000;
constexpr long kMostVertices = 120000;

// The colours: channels from 0 to 170, so that every channel can fall well below white;
// amounts from 3 to 9 levels a deposit, so that a pixel one outline crosses shows.
constexpr Range kColour[] = {
    {tbStartMaxRed, 0, 170},       {tbStartMaxGreen, 0, 170},      {tbStartMaxBlue, 0, 170},
    {tbEndMaxRed, 0, 170},         {tbEndMaxGreen, 0, 170},        {tbEndMaxBlue, 0, 170},
    {tbAmountStart, 300, 900},     {tbAmountEnd, 300, 900},        {cbNewColor, 35, 0},
    {cbStepColorMultiplier, 0, 6}, {cbThetaColorMultiplier, 0, 6},
};

Range forStyle(const Range& r, DrawingStyle style) {
    for (const StyleRange& s : kStyleShape)
        if (s.style == style && s.range.control.view() == r.control.view()) return s.range;
    return r;
}

// The grain that gives the steps of the moment between the least and the most vertices
// (an outline of grain g has about 3 g vertices, a run 3 x steps - 2 outlines).
Range grainForSteps(const ControlPanel& panel) {
    const long outlines = 3L * panel.trackBar(tbSteps).position() - 2;
    const long lo = (kLeastVertices + 3 * outlines - 1) / (3 * outlines);
    const long hi = kMostVertices / (3 * outlines);
    const TrackBar& grain = panel.trackBar(tbGrainStart);
    const int most = grain.max();
    const int least = static_cast<int>(std::min<long>(lo, most));
    return {tbGrainStart, least, static_cast<int>(std::clamp<long>(hi, least, most))};
}

void setRandom(ControlPanel& panel, const Range& r, RandomStream& stream) {
    const std::string_view name = r.control.view();
    switch (r.control.kind()) {
        case ControlKind::TrackBar: {
            TrackBar& bar = panel.trackBar(name);
            const int v = stream.between(r.lo, r.hi);
            bar.setPosition(std::clamp(v, bar.min(), bar.max()));
            break;
        }
        case ControlKind::CheckBox:
            panel.checkBox(name).setChecked(stream.chance(r.lo));
            break;
        case ControlKind::List: {
            ListControl& list = panel.list(name);
            const int last = static_cast<int>(list.items().size()) - 1;
            // The user's choice, so that the list's handler (a multiplier) runs.
            list.choose(std::clamp(stream.between(r.lo, r.hi), 0, std::max(0, last)));
            break;
        }
        default:
            break;
    }
}

void setRadii(ControlPanel& panel, const RadiusRange& r, RandomStream& stream) {
    const int low = stream.between(r.lowLeast, r.lowMost);
    const int high = stream.between(std::min(low + r.spread, r.highMost), r.highMost);
    const bool grows = stream.chance(50);
    panel.trackBar(tbStartRadius).setPosition(grows ? low : high);
    panel.trackBar(tbEndRadius).setPosition(grows ? high : low);
}

// The radii fitted to the picture's room: while a trial run puts more than this share of its
// vertices outside the picture (a path that runs to the edges, a small scale), both radii
// shrink by a quarter, at most this many times, and only while that helps: where the style
// itself reaches beyond the picture ("Circles" sweeps across the whole scale, wherever the
// path is), smaller radii would only give an emptier picture. The ranges above suit each
// style's example; this keeps them sound wherever the scale and path stand.
constexpr double kMostOutside = 0.05;
constexpr int kFitTries = 8;
// A shrink that takes off less than this share of the vertices outside does not help.
constexpr double kLeastGain = 0.1;
// The trial's grain is the run's over this: the outlines' extent, at a fraction of the cost.
constexpr int kTrialGrainDivisor = 8;

void fitToPicture(Studio& studio) {
    ControlPanel& panel = studio.panel();
    const auto share = [&studio](double& out) {
        try {
            out = studio.trialOutsideShare(kTrialGrainDivisor);
            return true;
        } catch (const std::exception&) {
            return false;  // a field that is not a number: the run says what is wrong with it
        }
    };
    double outside = 0;
    if (!share(outside)) return;
    // The radii first; where they do not carry the outlines out, the turn about a pivot away
    // from the path does.
    const std::pair<TrackBar*, TrackBar*> pairs[] = {
        {&panel.trackBar(tbStartRadius), &panel.trackBar(tbEndRadius)},
        {&panel.trackBar(tbStartIota), &panel.trackBar(tbEndIota)},
    };
    for (int tries = 0; tries < kFitTries && outside > kMostOutside; ++tries) {
        bool helped = false;
        for (const auto& [a, b] : pairs) {
            const int wasA = a->position(), wasB = b->position();
            // A quarter nearer 0 (or the bar's least value).
            const auto smaller = [](const TrackBar& bar) {
                const int v = bar.position() - bar.position() / 4;
                return std::clamp(v, bar.min(), bar.max());
            };
            const int nowA = smaller(*a), nowB = smaller(*b);
            if (nowA == wasA && nowB == wasB) continue;
            a->setPosition(nowA);
            b->setPosition(nowB);
            double now = 0;
            if (share(now) && now <= outside * (1 - kLeastGain)) {
                outside = now;
                helped = true;
                break;
            }
            a->setPosition(wasA);
            b->setPosition(wasB);
        }
        if (!helped) return;
    }
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed) : s_{} {
    std::uint64_t x = seed;
    for (std::uint64_t& s : s_) s = splitmix64(x);
}

std::uint64_t RandomStream::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int RandomStream::between(int lo, int hi) {
    const std::int64_t count = static_cast<std::int64_t>(hi) - lo + 1;
    const auto span = static_cast<Wide>(count);
    const auto top = static_cast<std::uint64_t>((static_cast<Wide>(next()) * span) >> 64);
    return static_cast<int>(lo + static_cast<std::int64_t>(top));
}

std::vector<std::string_view> randomisedControls(RandomiseWhat what) {
    std::vector<std::string_view> names;
    if (what == RandomiseWhat::ShapeAndColour)
        for (const Range& r : kShape) names.push_back(r.control.view());
    for (const Range& r : kColour) names.push_back(r.control.view());
    return names;
}

void randomiseControls(Studio& studio, std::uint64_t seed, RandomiseWhat what) {
    ControlPanel& panel = studio.panel();
    if (what == RandomiseWhat::ShapeAndColour) {
        const DrawingStyle style = styleAtListIndex(panel.list(comboStyleSelector).itemIndex());
        RandomStream shape(seed);
        for (const Range& r : kShape) {
            if (r.control.view() == tbStartRadius.view())
                setRadii(panel,
                         style == DrawingStyle::Line       ? kLineRadius
                         : style == DrawingStyle::Ellipses ? kEllipseRadius
                                                           : kRadius,
                         shape);
            else if (r.control.view() == tbGrainStart.view())
                setRandom(panel, grainForSteps(panel), shape);
            else if (r.control.view() != tbEndRadius.view())
                setRandom(panel, forStyle(r, style), shape);
        }
        fitToPicture(studio);
    }
    RandomStream colour(seed ^ kColourStream);
    for (const Range& r : kColour) setRandom(panel, r, colour);
}

std::string randomisedText(std::uint64_t seed, RandomiseWhat what) {
    const std::string s = std::to_string(seed);
    if (what == RandomiseWhat::ColourOnly)
        return "Colours randomised with seed " + s + " (quillora-render --randomise-colours " + s + ")";
    return "Randomised with seed " + s + " (quillora-render --randomise " + s + ")";
}

std::uint64_t freshSeed() {
    std::random_device device;
    std::uint64_t x = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return splitmix64(x) % 999999999ULL + 1;
}

bool parseSeed(std::string_view text, std::uint64_t& seed) {
    std::uint64_t v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return false;
    seed = v;
    return true;
}

}  // namespace quill
