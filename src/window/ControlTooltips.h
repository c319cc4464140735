#pragma once
// What every control of the window does, in an artist's words, with its range: one table,
// so the texts can be read and reviewed together.
#include <QString>

class QWidget;

namespace quill {

// The tooltip of the widget of that name; empty when the table has none.
QString tooltipFor(const QString& name);
// Gives every widget under root that the table names its tooltip.
void applyTooltips(QWidget& root);

}  // namespace quill
