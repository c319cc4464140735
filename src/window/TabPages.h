#pragma once
// The six pages of the control column's tab control: "Function", "Colors", "Values",
// "Points", "SVG" and "Path". Only the widgets are made here, each named after its control
// and placed at a fixed spot; the binding fills in their values.
class QWidget;

namespace quill {

void buildFunctionPage(QWidget* page);
void buildColorsPage(QWidget* page);
void buildValuesPage(QWidget* page);
void buildPointsPage(QWidget* page);
void buildSvgPage(QWidget* page);
void buildPathsPage(QWidget* page);

}  // namespace quill
