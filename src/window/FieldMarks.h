#pragma once
// A red frame on a number field whose text is not a number, with the reason in its tooltip,
// after every refresh of the field (so a text loaded from a file is marked too); and when a
// run is refused for such an endpoint field, the Points tab comes up with it focused.
#include "window/WidgetBinding.h"

namespace quill {

class Control;
class Studio;

class FieldMarks final : private WidgetBinding::Listener {
public:
    FieldMarks(Studio& studio, WidgetBinding& binding);
    ~FieldMarks();
    FieldMarks(const FieldMarks&) = delete;
    FieldMarks& operator=(const FieldMarks&) = delete;

    // Why the field's text is not a number; empty when it is.
    static const char* invalidProperty() { return "quilloraInvalid"; }

private:
    void afterRefresh(Control& c, QWidget* w) override;
    void afterUserChange(Control& c) override;
    void markField(Control& c, QWidget* w);
    void showRefusedField();

    Studio& studio_;
    WidgetBinding& binding_;
};

}  // namespace quill
