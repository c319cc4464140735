#pragma once
// One step of a draw run: a closed outline of the chosen style, placed on the path,
// rocked, pivoted and turned, each vertex deposited and recorded.
#include <functional>
#include <string>
#include <string_view>

#include "base/DrawingStyle.h"
#include "engine/Deposit.h"
#include "engine/RunState.h"
#include "engine/VertexRecorder.h"
#include "geometry/Coord.h"

namespace quill {

class Canvas;
class StepTables;
class WorkerTeam;

// The controls the generator reads at the start of every step. Nothing can change inside
// a step (events run between steps), so one reading serves all its vertices.
struct LiveSettings {
    bool variableSpeedBezier = false;  // cbUseBrokenBezier
    bool use31 = false;                // cb31
    bool wobbleRotation = false;       // cbWobbleRotation
    int ellipseWidth = 0;              // w, item index of comboEllipseWidth
    int ellipseHeight = 0;             // h, item index of comboEllipseHeight
    int lissaDelta = 0;                // L, tbLissaDelta
    int rocks = 0;                     // tbRocks
    int rockerStart = 100;             // tbRockerAmountStart
    int rockerEnd = 100;               // tbRockerAmountEnd
    bool followPath = false;           // rbFollow
    bool bezierPath = false;           // rbUseBezier
    bool followRotate = false;         // rbFollowRotate
    bool bezierRotate = false;         // rbUseBezierRotate
    int mouseX = 0;                    // pointer over the view, view pixels
    int mouseY = 0;
    int startScalePosition = 200;  // tbStartScale, for mapping the pointer
    int stepColorMultiplier = 1;
    int thetaColorMultiplier = 1;
};

// The smoothed path at a fraction t of its length (the plain or the variable-speed one).
class CurveSampler {
public:
    virtual ~CurveSampler() = default;
    virtual kCoord pointAt(bool variableSpeed, double t) const = 0;
};

// Everything a step reads besides its own inputs.
struct StepContext {
    Canvas& canvas;
    const ColourState& colour;
    const LiveSettings& live;
    const FrameValues& frame;
    const CurveSampler* curve = nullptr;  // asked only while the path has points
    int pathPoints = 0;                   // n, the points of CurrentPath
    double widthFactor = 1.0;             // Fw and Fh of the step (style 5)
    double heightFactor = 1.0;
    VertexRecorder* recorder = nullptr;
    std::function<void(const std::string&)> showMessage;
    // The run's tables of sines and cosines; without them every one is taken afresh.
    StepTables* tables = nullptr;
    // Threads to place and deposit a step's vertices with (used with the tables only);
    // the bytes are those of one thread.
    WorkerTeam* team = nullptr;
    std::size_t sharedFrom = 128;  // the fewest vertices of a step shared out
};

// The run's current values for step i.
struct StepInputs {
    DrawingStyle style = DrawingStyle::SineWobble;  // any value outside the eight draws nothing
    int i = 0;
    int n = 1;
    double radius = 0, limit = 1, grain = 2, bumps = 0;
    double rotateX = 0, rotateY = 0;
    double smooth = 2, iota = 0, lissaPhase = 0;
    double pathAx = 0, pathBx = 0, pathAy = 0, pathBy = 0;
};

// The point (x, y) turned about (cx, cy) by angle radians; its x for axis "x", its y for
// any other axis text.
double rotatePointByIota(std::string_view axis, double x, double y, double cx, double cy, double angle);

// Draws step i. A grain that gives no angular step shows "huh" and draws nothing; a
// vertex that is not a finite point is neither deposited nor recorded.
void DrawByParameters(const StepContext& ctx, const StepInputs& in);

}  // namespace quill
