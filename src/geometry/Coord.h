#pragma once
// A point of the drawing plane: x to the right, y up.
namespace quill {

class kCoord {
public:
    double X = 0.0;
    double Y = 0.0;

    kCoord() = default;
    kCoord(double x, double y) : X(x), Y(y) {}

    double GetX() const { return X; }
    double GetY() const { return Y; }
    // Distance from the origin, sqrt(X*X + Y*Y) formed at extended precision.
    double Length() const;
    static double DiffX(const kCoord& a, const kCoord& b) { return a.X - b.X; }
    static double DiffY(const kCoord& a, const kCoord& b) { return a.Y - b.Y; }
};

}  // namespace quill
