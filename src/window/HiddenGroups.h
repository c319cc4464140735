#pragma once
// The groups of controls that carry settings but are never shown: the hidden group on
// Panel1 (size, scale and limits, which Picture > Size, scale and limit shows in a dialog)
// and the frame batch's panel. Their widgets exist so that every control has its widget.
class QWidget;

namespace quill {

void buildHiddenGroup(QWidget* group);
void buildAnimationPanel(QWidget* panel);

}  // namespace quill
