#pragma once
// The action panel under the tabs: Draw, Clear and Save, "Draw each step?", and the
// transparency box with its opacity bar. Only the widgets are made here, each named after
// its control; the binding fills in their values.
class QWidget;

namespace quill {

void buildActionPanel(QWidget* panel);

}  // namespace quill
