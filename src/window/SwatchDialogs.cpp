/*
 * Turns the two colour swatch labels into buttons. The constructor installs this object as an
 * event filter on each swatch it finds by name, and eventFilter turns a left-button release on one
 * into pickColour. pickColour opens a Qt colour dialog at the colour of that swatch's three bars
 * and writes an accepted colour back to the bars inside one recorded undo step.
 */
#include "window/SwatchDialogs.h"

#include <QColorDialog>
#include <QLabel>
#include <QMouseEvent>

#include "studio/Studio.h"
#include "window/UndoWiring.h"

namespace quill {
namespace {

// Each swatch and its red, green and blue bars.
const char* const kSwatches[2][4] = {
    {"labelStartColorSwatch", "tbStartMaxRed", "tbStartMaxGreen", "tbStartMaxBlue"},
    {"labelEndColorSwatch", "tbEndMaxRed", "tbEndMaxGreen", "tbEndMaxBlue"},
};

}  // namespace

SwatchDialogs::SwatchDialogs(Studio& studio, UndoWiring& undo, QWidget& root)
    : studio_(studio), undo_(undo), root_(root) {
    // A swatch not found under root is skipped, so it never opens a dialog.
    for (const auto& swatch : kSwatches)
        if (auto* label = root.findChild<QLabel*>(QString::fromLatin1(swatch[0]))) {
            label->installEventFilter(this);
            label->setCursor(Qt::PointingHandCursor);
        }
}

bool SwatchDialogs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QString name = watched->objectName();
        if (name == QLatin1String(kSwatches[0][0])) {
            pickColour(Swatch::Start);
            // Returning true swallows the release, so the label itself never receives it.
            return true;
        }
        if (name == QLatin1String(kSwatches[1][0])) {
            pickColour(Swatch::End);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SwatchDialogs::pickColour(Swatch which) {
    const auto& names = kSwatches[which == Swatch::Start ? 0 : 1];
    ControlPanel& p = studio_.panel();
    const QColor initial(p.trackBar(names[1]).position(), p.trackBar(names[2]).position(),
                         p.trackBar(names[3]).position());
    QColorDialog dialog(initial, &root_);
    dialog.setObjectName(QStringLiteral("swatchColorDialog"));
    // The title also names the undo step recorded below.
    dialog.setWindowTitle(which == Swatch::Start ? tr("Start colour") : tr("End colour"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // A cancelled dialog or an invalid colour leaves the bars as they were and records no step.
    if (dialog.exec() != QDialog::Accepted) return;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return;
    // Through the panel, so the bars' handlers run: labels, swatch, and the window follows.
    undo_.recordStep(dialog.windowTitle(), [&] {
        p.trackBar(names[1]).setPosition(chosen.red());
        p.trackBar(names[2]).setPosition(chosen.green());
        p.trackBar(names[3]).setPosition(chosen.blue());
    });
}

}  // namespace quill
