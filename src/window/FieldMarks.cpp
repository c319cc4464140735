/*
 * Marks number fields whose text does not parse, and points the user at the first bad endpoint
 * field when a run is refused. The class listens to the widget binding. After each refresh of an
 * edit control named in numberFieldNames, it checks the text with numberFieldProblem using the
 * host's decimal separator, then sets or clears a red style, a reason in the tooltip and a
 * property holding the reason. A user change of btnByParameters triggers the search for a bad
 * endpoint field. The constructor registers with the binding and the destructor unregisters, so
 * the binding must outlive this object.
 */
#include "window/FieldMarks.h"

#include <QLineEdit>
#include <algorithm>

#include "studio/NumberFields.h"
#include "studio/Studio.h"
#include "window/ControlTooltips.h"

namespace quill {
namespace {

// A linear search through a fresh copy of numberFieldNames on each call.
bool isNumberField(const std::string& name) {
    const auto names = numberFieldNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

FieldMarks::FieldMarks(Studio& studio, WidgetBinding& binding) : studio_(studio), binding_(binding) {
    binding_.addListener(*this);
}

FieldMarks::~FieldMarks() {
    binding_.removeListener(*this);
}

void FieldMarks::afterRefresh(Control& c, QWidget* w) {
    if (c.kind() == ControlKind::Edit && isNumberField(c.name())) markField(c, w);
}

void FieldMarks::afterUserChange(Control& c) {
    if (c.name() == btnByParameters.view()) showRefusedField();
}

void FieldMarks::markField(Control& c, QWidget* w) {
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e) return;
    const std::string why =
        numberFieldProblem(static_cast<EditField&>(c).text(), studio_.host().decimalSeparator());
    const QString tip = tooltipFor(QString::fromStdString(c.name()));
    if (why.empty()) {
        // Valid text on a field that was never marked returns early, so the style and tooltip are
        // left exactly as they were.
        if (e->property(invalidProperty()).toString().isEmpty()) return;
        e->setStyleSheet(QString());
        e->setToolTip(tip);
        // Clearing the property lets the early return above skip later refreshes until the field
        // goes bad again.
        e->setProperty(invalidProperty(), QString());
    } else {
        e->setStyleSheet(
            QStringLiteral("QLineEdit { border: 2px solid rgb(215, 0, 0); "
                           "background: rgb(255, 236, 236); }"));
        // The reason comes first, with the table's usual tooltip on the next line.
        e->setToolTip(QString::fromStdString(why) + QStringLiteral("\n") + tip);
        e->setProperty(invalidProperty(), QString::fromStdString(why));
    }
}

// A run refused for an endpoint field that is not a number: the Points tab comes up with
// the marked field focused, so the user sees which one the message meant.
void FieldMarks::showRefusedField() {
    const char sep = studio_.host().decimalSeparator();
    constexpr int kEndpointFields = 8;  // the first names of numberFieldNames()
    const auto names = numberFieldNames();
    for (int i = 0; i < kEndpointFields; ++i) {
        const EditField& field = studio_.panel().edit(names[static_cast<std::size_t>(i)]);
        // Fields with valid text are skipped; the loop returns after the first bad one, so at most
        // one field gets focus.
        if (numberFieldProblem(field.text(), sep).empty()) continue;
        ListControl& tabs = studio_.panel().list(TabControl1);
        // The tab is switched only when another one is current, and TabControl1Change runs through
        // guarded so the studio reacts to the new page.
        if (tabs.itemIndex() != 3) {
            tabs.choose(3);
            studio_.guarded([this] { studio_.TabControl1Change(); });
        }
        // If widgetFor returns null, the tab still switches but no widget is focused.
        if (QWidget* w = binding_.widgetFor(field)) w->setFocus();
        return;
    }
}

}  // namespace quill
