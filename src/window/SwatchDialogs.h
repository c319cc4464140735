#pragma once
// A colour dialog behind each colour swatch: a click on the start or end swatch opens it at
// the swatch's colour, and the colour chosen sets the three bars as one undo step.
#include <QObject>

class QWidget;

namespace quill {

class Studio;
class UndoWiring;

class SwatchDialogs : public QObject {
    Q_OBJECT
public:
    enum class Swatch { Start, End };

    // Watches the two swatches under root.
    SwatchDialogs(Studio& studio, UndoWiring& undo, QWidget& root);

    // Opens the swatch's colour dialog and sets the three bars from the colour chosen.
    void pickColour(Swatch which);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Studio& studio_;
    UndoWiring& undo_;
    QWidget& root_;
};

}  // namespace quill
