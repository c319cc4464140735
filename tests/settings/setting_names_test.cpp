#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/ControlPanel.h"
#include "settings/SettingNames.h"

namespace quill {
namespace {

// What --set suggests for a misspelt name: the closest three, closest first.
TEST(SettingNames, MisspeltNamesGetTheClosestThree) {
    const ControlPanel panel;
    struct Row {
        const char* typed;
        std::vector<std::string> suggested;
    };
    const Row rows[] = {
        // A swap of two neighbouring letters is one edit, in a whole name or in one word.
        {"stpes", {"steps", "tbSteps"}},
        {"grian", {"grainEnd", "grainStart", "tbGrainEnd"}},
        {"GRIANSTART", {"grainStart"}},
        {"tbStpes", {"tbSteps"}},
        {"smoth", {"AnimationEndFreqSmooth", "AnimationStartFreqSmooth", "AnimationEndChangeSmooth"}},
        // A word of longer names; a short typo is not every "tb" name; nothing at all.
        {"opacity", {"tbOpacity", "SVGfillOpacityEnd", "SVGfillOpacityStart"}},
        {"tbx", {}},
        {"qqqqqqqq", {}},
    };
    for (const Row& r : rows) EXPECT_EQ(closestSettingNames(panel, r.typed), r.suggested) << r.typed;
}

}  // namespace
}  // namespace quill
