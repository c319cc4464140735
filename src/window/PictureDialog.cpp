/*
 * Builds a dialog that binds widgets, by control name, to the panel's two size lists, five track
 * bars with their value labels, and the scale lock. Each widget is registered with the widget
 * binding as a view of its control. A user change becomes an undo step that changes the control,
 * and then syncFromPanel refreshes every shown control's widgets from the panel, so the widgets
 * always show what the panel holds. A slider drag sets positions directly between an undo-stack
 * begin on press and an end on release. A size change is asked about first through askFirst_ and
 * then clears the picture.
 */
#include "window/PictureDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <utility>

#include "engine/Canvas.h"
#include "studio/Studio.h"
#include "window/ControlTooltips.h"
#include "window/UndoWiring.h"
#include "window/WidgetBinding.h"

namespace quill {

PictureDialog::PictureDialog(Studio& studio, WidgetBinding& binding, UndoWiring& undo, AskFirst askFirst,
                             QWidget* parent)
    : QDialog(parent), studio_(studio), binding_(binding), undo_(undo), askFirst_(std::move(askFirst)) {
    setObjectName(QStringLiteral("pictureDialog"));
    setWindowTitle(tr("Size, scale and limit"));
    ControlPanel& panel = studio_.panel();
    auto* grid = new QGridLayout;
    int row = 0;

    // The sizes, in pixels; a new size starts a fresh white picture, as at start-up.
    struct SizeList {
        const char* control;
        QString caption;
    };
    for (const SizeList& s :
         {SizeList{"cbImageWidth", tr("Width (pixels)")}, SizeList{"cbImageHeight", tr("Height (pixels)")}}) {
        ListControl* list = &panel.list(s.control);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("dlg_") + QLatin1String(s.control));
        combo->setToolTip(tooltipFor(QLatin1String(s.control)));
        grid->addWidget(new QLabel(s.caption, this), row, 0);
        grid->addWidget(combo, row++, 1, 1, 2);
        binding_.addView(*list, combo);
        shown_.push_back(list);
        // activated fires only on a user's choice. Choosing the entry already current records
        // nothing and wipes nothing.
        connect(combo, &QComboBox::activated, this, [this, list](int i) {
            if (i == list->itemIndex()) return;
            // The combo already shows the refused entry, so it is set back to the panel's index.
            if (!mayWipePicture(list, i)) {
                syncFromPanel();
                return;
            }
            // The step both chooses the size and clears the picture, so the picture starts white
            // at the new size.
            undo_.recordStep(tr("Picture size"), [this, list, i] {
                list->choose(i);
                studio_.btnClearClick();
            });
            syncFromPanel();
        });
    }

    struct Bar {
        const char* control;
        QString caption;
        const char* label;
    };
    const Bar bars[] = {
        {"tbStartScale", tr("Start Scale"), "labelStartScale"},
        {"tbEndScale", tr("End Scale"), "labelEndScale"},
        {"tbLimitStart", tr("Start Limit"), "labelLimitStart"},
        {"tbLimitEnd", tr("End Limit"), "labelLimitEnd"},
        {"tbGrainEnd", tr("End Grain"), "labelGrainEnd"},
    };
    for (const Bar& b : bars) {
        TrackBar* bar = &panel.trackBar(b.control);
        Label* value = &panel.label(b.label);
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QStringLiteral("dlg_") + QLatin1String(b.control));
        slider->setToolTip(tooltipFor(QLatin1String(b.control)));
        slider->setMinimumWidth(220);
        auto* shown = new QLabel(this);
        shown->setObjectName(QStringLiteral("dlg_") + QLatin1String(b.label));
        shown->setMinimumWidth(40);
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(new QLabel(b.caption, this), row, 0);
        grid->addWidget(slider, row, 1);
        grid->addWidget(shown, row++, 2);
        binding_.addView(*bar, slider);
        binding_.addView(*value, shown);
        // Both the bar and its value label are in shown_, so syncFromPanel refreshes the number
        // beside the slider too.
        shown_.insert(shown_.end(), {bar, value});
        // A drag is one undo step, as in the window's columns.
        connect(slider, &QSlider::valueChanged, this, [this, bar, slider](int v) {
            // While the thumb is held, each position goes straight to the bar inside the group
            // opened at sliderPressed. A click on the groove or a key gives a step of its own,
            // named after the bar's caption.
            if (slider->isSliderDown()) {
                bar->setPosition(v);
                syncFromPanel();
                return;
            }
            undo_.recordStep(QLatin1String(bar->caption().c_str()), [bar, v] { bar->setPosition(v); });
            syncFromPanel();
        });
        connect(slider, &QSlider::sliderPressed, this, [this] { undo_.undoStack().begin(studio_); });
        // Ending the group under the bar's caption makes the whole drag one step; undoChanged then
        // tells listeners that the stack has moved.
        connect(slider, &QSlider::sliderReleased, this, [this, bar] {
            undo_.undoStack().end(studio_, bar->caption());
            emit undo_.undoChanged();
        });
    }
    CheckBox* lock = &panel.checkBox(cbScale);
    auto* lockBox = new QCheckBox(tr("Lock start and end scale"), this);
    lockBox->setObjectName(QStringLiteral("dlg_cbScale"));
    lockBox->setToolTip(tooltipFor(QStringLiteral("cbScale")));
    grid->addWidget(lockBox, row++, 1, 1, 2);
    binding_.addView(*lock, lockBox);
    shown_.push_back(lock);
    // clicked fires only on a user's click, not when the binding sets the box.
    connect(lockBox, &QCheckBox::clicked, this, [this, lock](bool on) {
        undo_.recordStep(tr("Lock scales"), [lock, on] { lock->setChecked(on); });
        syncFromPanel();
    });

    auto* note = new QLabel(tr("The scale is half the height of the picture in drawing units: "
                               "raise it to bring a shape that runs off the picture back in."),
                            this);
    note->setWordWrap(true);
    // Close is the only button; rejected() closes the dialog through reject().
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

// A new size starts a fresh white picture: a drawn one is lost unless the user says so.
bool PictureDialog::mayWipePicture(const ListControl* changed, int index) {
    // A picture that holds only 255.0 has nothing to lose, so nothing is asked.
    if (studio_.canvas().store.holdsOnly(255.0)) return true;
    ControlPanel& panel = studio_.panel();
    const bool width = changed == &panel.list(cbImageWidth);
    // The changed list gives the asked index and the other list gives its current one. For
    // example, a width change to index i with height index j asks about widthForIndex(i) ×
    // heightForIndex(j).
    const int w = Canvas::widthForIndex(width ? index : panel.list(cbImageWidth).itemIndex());
    const int h = Canvas::heightForIndex(width ? panel.list(cbImageHeight).itemIndex() : index);
    const QString question =
        tr("Make the picture %1 \u00d7 %2? A new size starts a fresh white picture: what "
           "is drawn now is lost (Undo brings back the size, not the drawing).")
            .arg(w)
            .arg(h);
    return askFirst_(tr("Picture size"), question);
}

void PictureDialog::syncFromPanel() {
    // Refreshing runs through the controls, not the widgets, so each control's views are all
    // refreshed together.
    for (Control* c : shown_) binding_.refresh(*c);
}

}  // namespace quill
