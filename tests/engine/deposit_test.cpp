/*
 * Tests addColorToPixels, which lowers the store cells at the pixel a plane vertex maps to and
 * returns the vertex's colour. Also tests channelWeights, which weights each channel, and
 * depositRepetitions, which turns a limit into a count of passes. The fixture starts on a 600 by
 * 600 white store that is already drawn, so only the deposit marks rows, and it counts mapping
 * reports.
 */
#include "engine/Deposit.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Canvas.h"

namespace quill {
namespace {

class Deposit : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.setDimensions(600, 600);
        canvas.store.fill(255);
        colour.colour = {116, 112, 192};
        colour.amount = 5;
        canvas.onMappingError = [this](const std::exception&) { ++reports; };
        canvas.drawArrayOnImage();
    }
    std::vector<double> pixel(int x, int y) const {
        return {canvas.store.at(0, x, y), canvas.store.at(1, x, y), canvas.store.at(2, x, y)};
    }
    VertexColour deposit(double x, double y, double limit = 2) {
        // Deposits at step 0 of 148 and vertex 0 of 30. A limit of 2 gives k = 3, and 2k² = 18
        // passes.
        return addColorToPixels(canvas, colour, 0, 148, x, y, limit, 0, 30);
    }
    Canvas canvas;
    ColourState colour;
    int reports = 0;
};

TEST_F(Deposit, FirstDepositOnWhite) {
    // Eighteen passes of 5 take red and green from 255 to 165. Blue stops at 195 because 192 + 5
    // is not below 195.
    EXPECT_EQ(deposit(0, 0), (VertexColour{165, 165, 195}));
    EXPECT_EQ(pixel(300, 300), (std::vector<double>{165, 165, 195}));
}

TEST_F(Deposit, SecondDepositStopsAboveTheFloorWhileTheVertexColourStaysThatOfWhite) {
    deposit(0, 0);
    EXPECT_EQ(deposit(0, 0), (VertexColour{165, 165, 195}));
    // From 165, red stops at 120 (121 is not below it) and green at 115 (117 is not below it). The
    // returned colour is the one a deposit makes on white.
    EXPECT_EQ(pixel(300, 300), (std::vector<double>{120, 115, 195}));
}

TEST_F(Deposit, OnlyTheVertexPixelChanges) {
    deposit(0, 0);
    int changed = 0;
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x) changed += canvas.store.at(p, x, y) != 255;
    EXPECT_EQ(changed, 3);
    // The only row marked is 300, the vertex's row.
    EXPECT_EQ(canvas.store.dirtyLow(), 300);
    EXPECT_EQ(canvas.store.dirtyHigh(), 300);
}

// A vertex whose coordinates cannot become pixels is told once, whichever axes failed, so a
// run can say how many vertices it left out.
TEST_F(Deposit, AVertexBeyondEveryPixelIndexIsReportedOnce) {
    // 1e300 cannot become a pixel index on either axis, yet each vertex gives one report,
    // including when both axes fail.
    const double far = 1e300;
    const std::pair<double, double> vertices[] = {{far, 0}, {0, -far}, {far, far}};
    for (const auto& [x, y] : vertices) {
        const int before = reports;
        EXPECT_EQ(deposit(x, y), (VertexColour{165, 165, 195}));
        EXPECT_EQ(reports, before + 1) << x << "," << y;
    }
    EXPECT_FALSE(canvas.store.hasDirtyRows());
}

TEST_F(Deposit, FarAwayVertexLeavesTheStoreAndStillHasAColour) {
    // (1000, -1000) maps to representable pixel indices that lie off the store, so nothing changes
    // and nothing is reported.
    EXPECT_EQ(deposit(1000, -1000), (VertexColour{165, 165, 195}));
    EXPECT_FALSE(canvas.store.hasDirtyRows());
    EXPECT_EQ(pixel(300, 300), (std::vector<double>{255, 255, 255}));
    EXPECT_EQ(reports, 0);
}

TEST_F(Deposit, AlternateColouringWithZeroMultipliersLowersOnlyGreen) {
    colour.alternate = true;
    colour.stepMultiplier = 0;
    colour.thetaMultiplier = 0;
    colour.colour = {0, 0, 0};
    // With weights (0, 1, 0) and floor 0, only green moves, by 18 * 5 = 90, from 255 to 165.
    EXPECT_EQ(channelWeights(colour, 7, 148, 3, 30), (std::array<double, 3>{0, 1, 0}));
    EXPECT_EQ(deposit(0, 0), (VertexColour{255, 165, 255}));
    EXPECT_EQ(pixel(300, 300), (std::vector<double>{255, 165, 255}));
}

TEST_F(Deposit, AlternateWeightsTurnWithStepAndVertex) {
    colour.alternate = true;
    colour.stepMultiplier = 1;
    colour.thetaMultiplier = 1;
    // Step 37 of 148: A = pi / 2; vertex 0: B = 0, so (1 - cos(-A), 1 - sin(A), 1 - cos(A)).
    const std::array<double, 3> w = channelWeights(colour, 37, 148, 0, 30);
    EXPECT_NEAR(w[0], 1, 1e-15);
    EXPECT_NEAR(w[1], 0, 1e-15);
    EXPECT_NEAR(w[2], 1, 1e-15);
    for (double weight : channelWeights(colour, 11, 148, 17, 30)) {
        EXPECT_GE(weight, 0);
        EXPECT_LE(weight, 2);
    }
}

TEST(DepositRepetitions, RoundHalvesToEvenPlusOne) {
    struct Row {
        double limit;
        int k;
    } rows[] = {{1, 2}, {2, 3}, {2.5, 3}, {3.5, 5}, {10, 11}, {2.4999, 3}};
    // The limit is rounded half to even and then raised by 1: 2.5 gives 3, 3.5 gives 5, and 2.4999
    // gives 3.
    for (const Row& r : rows) EXPECT_EQ(depositRepetitions(r.limit), r.k) << r.limit;
}

TEST(DepositRepetitions, LargerLimitDarkensFurther) {
    // k = 5 gives 50 applications: red from 255 would need 28 to reach 116.
    Canvas canvas;
    canvas.setDimensions(600, 600);
    canvas.store.fill(255);
    ColourState colour;
    colour.colour = {116, 0, 250};
    colour.amount = 5;
    // Red stops at 120 after 27 passes, since 116 + 5 is not below 120. Green falls 250 to 5. Blue
    // never moves, since 250 + 5 is not below 255.
    EXPECT_EQ(addColorToPixels(canvas, colour, 0, 1, 0, 0, 3.5, 0, 6), (VertexColour{120, 5, 255}));
}

}  // namespace
}  // namespace quill
