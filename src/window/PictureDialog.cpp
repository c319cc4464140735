#include "window/PictureDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "engine/Canvas.h"
#include "studio/Studio.h"
#include "window/ControlAids.h"
#include "window/Tooltips.h"

namespace quill {
namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

PictureDialog::PictureDialog(Studio& studio, ControlAids& aids, QWidget* parent)
    : QDialog(parent), studio_(studio), aids_(aids) {
    setObjectName(QStringLiteral("pictureDialog"));
    setWindowTitle(QStringLiteral("Size, scale and limit"));
    ControlPanel& panel = studio_.panel();
    auto* grid = new QGridLayout;
    int row = 0;

    // The sizes, in pixels; a new size starts a fresh white picture, as at start-up.
    struct SizeList {
        const char* control;
        const char* caption;
    };
    for (const SizeList& s :
         {SizeList{"cbImageWidth", "Width (pixels)"}, SizeList{"cbImageHeight", "Height (pixels)"}}) {
        ListControl* list = &panel.list(s.control);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("dlg_") + QLatin1String(s.control));
        for (const std::string& item : list->items()) combo->addItem(text(item));
        combo->setToolTip(tooltipFor(QLatin1String(s.control)));
        grid->addWidget(new QLabel(QLatin1String(s.caption), this), row, 0);
        grid->addWidget(combo, row++, 1, 1, 2);
        refreshers_.push_back([combo, list] {
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(list->itemIndex());
            combo->setPlaceholderText(text(list->text()));
        });
        connect(combo, &QComboBox::activated, this, [this, list](int i) {
            if (i == list->itemIndex()) return;
            if (!mayWipePicture(list, i)) {
                syncFromPanel();
                return;
            }
            aids_.recordStep(QStringLiteral("Picture size"), [this, list, i] {
                list->choose(i);
                studio_.btnClearClick();
            });
            syncFromPanel();
        });
    }

    struct Bar {
        const char* control;
        const char* caption;
        const char* label;
    };
    const Bar bars[] = {
        {"tbStartScale", "Start Scale", "labelStartScale"}, {"tbEndScale", "End Scale", "labelEndScale"},
        {"tbLimitStart", "Start Limit", "labelLimitStart"}, {"tbLimitEnd", "End Limit", "labelLimitEnd"},
        {"tbGrainEnd", "End Grain", "labelGrainEnd"},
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
        grid->addWidget(new QLabel(QLatin1String(b.caption), this), row, 0);
        grid->addWidget(slider, row, 1);
        grid->addWidget(shown, row++, 2);
        refreshers_.push_back([slider, shown, bar, value] {
            const QSignalBlocker quiet(slider);
            slider->setRange(bar->min(), bar->max());
            slider->setValue(bar->position());
            shown->setText(text(value->caption()));
        });
        // A drag is one undo step, as in the window's columns.
        connect(slider, &QSlider::valueChanged, this, [this, bar, slider](int v) {
            if (slider->isSliderDown()) {
                bar->setPosition(v);
                syncFromPanel();
                return;
            }
            aids_.recordStep(QLatin1String(bar->caption().c_str()), [bar, v] { bar->setPosition(v); });
            syncFromPanel();
        });
        connect(slider, &QSlider::sliderPressed, this, [this] { aids_.undoStack().begin(studio_); });
        connect(slider, &QSlider::sliderReleased, this, [this, bar] {
            aids_.undoStack().end(studio_, bar->caption());
            emit aids_.undoChanged();
        });
    }
    CheckBox* lock = &panel.checkBox("cbScale");
    auto* lockBox = new QCheckBox(QStringLiteral("Lock start and end scale"), this);
    lockBox->setObjectName(QStringLiteral("dlg_cbScale"));
    lockBox->setToolTip(tooltipFor(QStringLiteral("cbScale")));
    grid->addWidget(lockBox, row++, 1, 1, 2);
    refreshers_.push_back([lockBox, lock] {
        const QSignalBlocker quiet(lockBox);
        lockBox->setChecked(lock->checked());
    });
    connect(lockBox, &QCheckBox::clicked, this, [this, lock](bool on) {
        aids_.recordStep(QStringLiteral("Lock scales"), [lock, on] { lock->setChecked(on); });
        syncFromPanel();
    });

    auto* note = new QLabel(QStringLiteral("The scale is half the height of the picture in drawing units: "
                                           "raise it to bring a shape that runs off the picture back in."),
                            this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addWidget(buttons);
    connect(&aids_, &ControlAids::undoChanged, this, &PictureDialog::syncFromPanel);
    syncFromPanel();
}

// A new size starts a fresh white picture: a drawn one is lost unless the user says so.
bool PictureDialog::mayWipePicture(const ListControl* changed, int index) {
    if (studio_.canvas().store.holdsOnly(255.0)) return true;
    ControlPanel& panel = studio_.panel();
    const bool width = changed == &panel.list("cbImageWidth");
    const int w = Canvas::widthForIndex(width ? index : panel.list("cbImageWidth").itemIndex());
    const int h = Canvas::heightForIndex(width ? panel.list("cbImageHeight").itemIndex() : index);
    const QString question = QStringLiteral(
                                 "Make the picture %1 \u00d7 %2? A new size starts a fresh white "
                                 "picture: what is drawn now is lost (Undo brings back the size, "
                                 "not the drawing).")
                                 .arg(w)
                                 .arg(h);
    return aids_.askFirst(QStringLiteral("Picture size"), question);
}

void PictureDialog::syncFromPanel() {
    for (const auto& refresh : refreshers_) refresh();
}

}  // namespace quill
