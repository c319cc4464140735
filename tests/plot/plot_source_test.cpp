// What a run gives the plot: the steps it drew, their scales and vertices, placed where the
// deposit places them.
#include <gtest/gtest.h>

#include <random>

#include "PlotFixtures.h"

namespace quill {
namespace {

using test::recordRun;

TEST(PlotSource, PicturePointIsTheDepositsPixelBeforeTruncation) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(-3, 3), scale(0.5, 4);
    const std::pair<int, int> sizes[] = {{600, 600}, {1200, 600}, {400, 900}};
    for (const auto& [w, h] : sizes) {
        Canvas canvas;
        canvas.setDimensions(w, h);
        for (int k = 0; k < 2000; ++k) {
            const double x = coordinate(random), y = coordinate(random);
            canvas.currentScale = scale(random);
            bool failX = false, failY = false;
            const int column = canvas.pixelFromReal(true, x, failX);
            const int row = canvas.pixelFromReal(false, y, failY);
            const PicturePoint p = picturePoint(x, y, canvas.currentScale, w, h);
            // Column and store row as the deposit truncates them; the picture's rows count
            // from the top.
            EXPECT_EQ(static_cast<int>(std::trunc(p.x)), column) << x << " at " << canvas.currentScale;
            EXPECT_EQ(static_cast<int>(std::trunc(h - p.y)), row) << y << " at " << canvas.currentScale;
        }
    }
    const PicturePoint centre = picturePoint(0, 0, 2, 600, 400);
    EXPECT_EQ(centre.x, 300);
    EXPECT_EQ(centre.y, 200);
    const PicturePoint corner = picturePoint(-3, 2, 2, 600, 400);  // left edge, top edge
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
}

// Each step's scale, the slots it filled (the grain falls, so later steps fill fewer than
// the document's room) and its vertices, with the run on one thread and shared out.
TEST(PlotSource, ARunRecordsEveryStepItDrewWithItsScaleAndCount) {
    for (const int threads : {1, 3}) {
        const test::RecordedRun run = recordRun(6, 12, 5, 1.5, 3.0, threads);
        const int n = stepCount(6);
        const PlotSource source = run.source();
        ASSERT_EQ(static_cast<int>(source.steps.size()), n);
        ASSERT_EQ(static_cast<int>(run.scaleAfterStep.size()), n + 1);
        const int room = 36;
        bool fewer = false;
        for (int i = 0; i < n; ++i) {
            const PlotStep& step = source.steps[static_cast<std::size_t>(i)];
            EXPECT_EQ(step.index, i);
            EXPECT_EQ(step.scale, run.scaleAfterStep[static_cast<std::size_t>(i)]) << i;
            const kUlvexCurve& polygon = run.document->polygons[static_cast<std::size_t>(i)];
            // The vertices the step made, as far as the document has room for them.
            const std::size_t made = run.log->of(i).size();
            EXPECT_EQ(step.vertices.size(), std::min(made, static_cast<std::size_t>(room))) << i;
            fewer = fewer || step.vertices.size() < static_cast<std::size_t>(room);
            for (std::size_t j = 0; j < step.vertices.size(); ++j) {
                EXPECT_EQ(step.vertices[j].x, polygon.points[j].X);
                EXPECT_EQ(step.vertices[j].y, polygon.points[j].Y);
                const VertexColor& c = polygon.colors[j];
                EXPECT_EQ(step.vertices[j].colour,
                          static_cast<std::uint32_t>(c.red << 16 | c.green << 8 | c.blue));
                EXPECT_TRUE(step.vertices[j].recorded);
            }
            // The slot after the last is the document's creation state, not this step's.
            if (step.vertices.size() < static_cast<std::size_t>(room)) {
                EXPECT_EQ(polygon.points[step.vertices.size()].X, 0);
                EXPECT_EQ(polygon.colors[step.vertices.size()].red, 0);
            }
        }
        EXPECT_TRUE(fewer) << "the falling grain leaves slots unfilled";
        EXPECT_GT(source.steps.front().vertices.size(), 30u);
        EXPECT_LT(source.steps.back().vertices.size(), 17u);
    }
}

TEST(PlotSource, AStoppedRunGivesOnlyTheStepsItDrew) {
    const test::RecordedRun run = recordRun(6, 8, 8, 2, 2, 1, 4);
    const PlotSource source = run.source();
    ASSERT_EQ(source.steps.size(), 5u);  // steps 0 to 4; the stop came after step 4
    EXPECT_EQ(source.steps.back().index, 4);
    EXPECT_EQ(source.width, 300);
    EXPECT_EQ(source.height, 200);
    EXPECT_FALSE(run.recorder->steps()[5].drawn);
}

TEST(PlotSource, TheRecorderNotesSkippedSlotsAndForgetsAnEarlierRun) {
    const Canvas canvas;
    kSVG document(3, 4);
    PlotRunRecorder recorder(&document, canvas, 3, 4);
    recorder.recordVertex(0, 0, 1, 1, 0x102030);
    recorder.recordVertex(0, 2, 2, 2, 0x405060);  // slot 1 skipped
    recorder.recordVertex(0, 3, 3, 3, 0x708090);
    recorder.recordVertex(0, 7, 9, 9, 0);  // beyond the room: dropped
    recorder.recordVertex(5, 0, 9, 9, 0);  // beyond the document
    recorder.recordVertex(2, 0, 4, 4, 0xFFFFFF);
    ASSERT_EQ(recorder.steps().size(), 3u);
    EXPECT_EQ(recorder.steps()[0].vertices, 4);
    EXPECT_EQ(recorder.steps()[0].skipped, std::vector<int>{1});
    EXPECT_FALSE(recorder.steps()[1].drawn);
    EXPECT_EQ(recorder.steps()[2].vertices, 1);
    EXPECT_EQ(recorder.steps()[2].scale, 2.0);
    EXPECT_EQ(document.polygons[0].points[3].X, 3);  // passed on to the document

    const PlotSource source = plotSourceFromDocument(document, recorder.steps(), 10, 10);
    ASSERT_EQ(source.steps.size(), 2u);
    EXPECT_EQ(source.steps[0].vertices.size(), 4u);
    EXPECT_FALSE(source.steps[0].vertices[1].recorded);
    EXPECT_EQ(source.steps[0].vertices[2].colour, 0x405060u);
    EXPECT_EQ(source.steps[1].index, 2);

    // The same step drawn again from its first vertex is that drawing's alone.
    recorder.recordVertex(0, 0, 5, 5, 0);
    EXPECT_EQ(recorder.steps()[0].vertices, 1);
    EXPECT_TRUE(recorder.steps()[0].skipped.empty());
    recorder.beginRun();
    EXPECT_TRUE(plotSourceFromDocument(document, recorder.steps(), 10, 10).steps.empty());
}

}  // namespace
}  // namespace quill
