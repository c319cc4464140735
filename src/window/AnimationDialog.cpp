/*
 * Builds the animation export dialog and the preview that plays the frames over the picture area.
 * Each batch widget mirrors a control of the studio's panel: user edits write into the control,
 * and the sync callbacks copy the control back into the widget with signals blocked. Export asks
 * for the targets, then runs an AnimationExport on the stack. The frames are drawn in the GUI
 * thread and feed the progress bar and preview through onFrame. Video encoding runs in another
 * thread while a local event loop keeps Cancel responsive. export_ points at the running job only
 * for its lifetime, and cancel uses it to stop the job.
 */
#include "window/AnimationDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "base/Errors.h"
#include "engine/Canvas.h"
#include "output/Video.h"
#include "studio/AnimationExport.h"
#include "studio/Studio.h"
#include "window/ControlTooltips.h"
#include "window/QtHost.h"

namespace quill {
namespace {

constexpr int kPreviewSide = 600;

QImage imageOf(const Bitmap& picture) {
    // Wraps the bitmap's bytes as 3-byte BGR pixels with rows width × 3 bytes long. The scaled
    // copy is a new image, so the result does not depend on the bitmap afterwards.
    const QImage image(picture.pixels.data(), picture.width, picture.height, qsizetype{picture.width} * 3,
                       QImage::Format_BGR888);
    // Fits within 600 × 600 while keeping the shape: a 1200 × 800 picture becomes 600 × 400.
    return image.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString fromNative(const std::string& s) {
    // Converts between the file system's 8-bit encoding and QString for paths.
    return QFile::decodeName(QByteArray::fromStdString(s));
}

std::string toNative(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

}  // namespace

// ---- the preview ----

AnimationPreview::AnimationPreview(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("animationPreview"));
    // The preview covers a fixed 600 × 600 area at the top left of its parent.
    setGeometry(0, 0, kPreviewSide, kPreviewSide);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background: white"));
    setToolTip(tr("The animation's frames as they are made; a click hides them"));
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &AnimationPreview::next);
    hide();
}

void AnimationPreview::start(int fps) {
    frames_.clear();
    shown_ = -1;
    clear();
    // The interval is in milliseconds: 25 fps gives 40 ms. The max keeps a zero rate from dividing
    // by zero.
    timer_->start(1000 / std::max(1, fps));
    show();
    raise();
}

void AnimationPreview::addFrame(const QImage& frame) {
    frames_.push_back(frame);
    // Shown at once as it is made; the loop plays them all once the export is done.
    shown_ = static_cast<int>(frames_.size()) - 1;
    setPixmap(QPixmap::fromImage(frame));
}

void AnimationPreview::next() {
    // Ticks before the first frame change nothing.
    if (frames_.isEmpty()) return;
    shown_ = (shown_ + 1) % static_cast<int>(frames_.size());
    setPixmap(QPixmap::fromImage(frames_.at(shown_)));
}

void AnimationPreview::stop() {
    timer_->stop();
    // Stopping discards the frames, so a later start begins empty.
    frames_.clear();
    shown_ = -1;
    hide();
}

void AnimationPreview::mousePressEvent(QMouseEvent* event) {
    // Accepting the press keeps it from reaching the picture area underneath.
    event->accept();
    stop();
}

// ---- the dialog ----

AnimationDialog::AnimationDialog(Studio& studio, QtHost& host, QWidget* pictureArea, QWidget* parent)
    : QDialog(parent), studio_(studio), host_(host) {
    setObjectName(QStringLiteral("animationDialog"));
    setWindowTitle(tr("Export animation"));
    // The preview belongs to the picture area, not to the dialog.
    preview_ = new AnimationPreview(pictureArea);
    auto* grid = new QGridLayout;
    // The batch rows come first; the widgets below continue from the grid's next free row.
    buildBatchValues(grid);

    int row = grid->rowCount();
    fps_ = new QSpinBox(this);
    fps_->setObjectName(QStringLiteral("animationFps"));
    fps_->setRange(1, 60);
    fps_->setValue(25);
    grid->addWidget(new QLabel(tr("Frames per second"), this), row, 0);
    grid->addWidget(fps_, row++, 1);
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("animationFormat"));
    format_->addItems({tr("MP4 video"), tr("WebM video"), tr("GIF picture"), tr("PNG frames into a folder")});
    grid->addWidget(new QLabel(tr("Format"), this), row, 0);
    grid->addWidget(format_, row++, 1, 1, 3);
    formatNote_ = new QLabel(this);
    formatNote_->setObjectName(QStringLiteral("animationFormatNote"));
    formatNote_->setWordWrap(true);
    grid->addWidget(formatNote_, row++, 0, 1, 4);
    keep_ = new QCheckBox(tr("Keep the frames' files"), this);
    keep_->setObjectName(QStringLiteral("animationKeep"));
    keep_->setToolTip(
        tr("Write each frame's SVG drawing, path and settings (as Make Frames saves them) into a "
           "folder you choose; otherwise they are removed after encoding"));
    grid->addWidget(keep_, row++, 0, 1, 4);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("animationProgress"));
    // A range of 0 to 1 at 0 shows an empty bar until an export sets the real range.
    progress_->setRange(0, 1);
    progress_->setValue(0);

    auto* buttons = new QDialogButtonBox(this);
    exportButton_ = buttons->addButton(tr("&Export..."), QDialogButtonBox::AcceptRole);
    exportButton_->setObjectName(QStringLiteral("animationExport"));
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    cancel_->setObjectName(QStringLiteral("animationCancel"));
    cancel_->setEnabled(false);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    connect(exportButton_, &QPushButton::clicked, this, &AnimationDialog::exportWithDialogs);
    connect(cancel_, &QPushButton::clicked, this, &AnimationDialog::cancel);
    connect(close, &QPushButton::clicked, this, &AnimationDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(progress_);
    layout->addWidget(buttons);
    // With no ffmpeg found, updateFormats disables the video formats and selects PNG frames.
    setEncoder(QString::fromStdString(findOnPath("ffmpeg")));
}

AnimationDialog::~AnimationDialog() = default;

void AnimationDialog::buildBatchValues(QGridLayout* grid) {
    ControlPanel& panel = studio_.panel();
    int row = 0;
    // The lambdas keep raw pointers into the panel's controls, so the panel must outlive this
    // dialog. Blocking the widget's signals while syncing keeps the copy from writing back into
    // the control.
    const auto spin = [&](const char* name) {
        TrackBar* bar = &panel.trackBar(name);
        auto* box = new QSpinBox(this);
        box->setObjectName(QStringLiteral("anim_") + QLatin1String(name));
        box->setToolTip(tooltipFor(QLatin1String(name)));
        connect(box, &QSpinBox::valueChanged, this, [bar](int v) { bar->setPosition(v); });
        syncs_.push_back([bar, box] {
            const QSignalBlocker quiet(box);
            box->setRange(bar->min(), bar->max());
            box->setValue(bar->position());
        });
        return box;
    };
    // A text is written to the control only when editing finishes (Enter or leaving the field),
    // not on every keystroke.
    const auto field = [&](const char* name) {
        EditField* edit = &panel.edit(name);
        auto* line = new QLineEdit(this);
        line->setObjectName(QStringLiteral("anim_") + QLatin1String(name));
        line->setToolTip(tooltipFor(QLatin1String(name)));
        line->setMaximumWidth(70);
        connect(line, &QLineEdit::editingFinished, this,
                [edit, line] { edit->setText(line->text().toStdString()); });
        syncs_.push_back([edit, line] {
            const QSignalBlocker quiet(line);
            line->setText(QString::fromStdString(edit->text()));
        });
        return line;
    };
    const auto list = [&](const char* name) {
        ListControl* control = &panel.list(name);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("anim_") + QLatin1String(name));
        combo->setToolTip(tooltipFor(QLatin1String(name)));
        for (const std::string& item : control->items()) combo->addItem(QString::fromStdString(item));
        // activated fires only on a user's choice, not on the setCurrentIndex of a sync.
        connect(combo, &QComboBox::activated, this, [control](int i) { control->choose(i); });
        syncs_.push_back([control, combo] {
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(control->itemIndex());
        });
        return combo;
    };

    grid->addWidget(new QLabel(tr("Frames"), this), row, 0);
    grid->addWidget(spin("tbFrames"), row, 1);
    CheckBox* offset = &panel.checkBox(cbTTTTOffset);
    auto* offsetBox = new QCheckBox(tr("Shift the path from frame to frame"), this);
    offsetBox->setObjectName(QStringLiteral("anim_cbTTTTOffset"));
    connect(offsetBox, &QCheckBox::toggled, this, [offset](bool on) { offset->setChecked(on); });
    syncs_.push_back([offset, offsetBox] {
        const QSignalBlocker quiet(offsetBox);
        offsetBox->setChecked(offset->checked());
    });
    grid->addWidget(offsetBox, row++, 2, 1, 3);

    grid->addWidget(new QLabel(tr("Swing"), this), row, 0);
    grid->addWidget(new QLabel(tr("Start"), this), row, 1);
    grid->addWidget(new QLabel(tr("Freq"), this), row, 2);
    grid->addWidget(new QLabel(tr("End"), this), row, 3);
    grid->addWidget(new QLabel(tr("Freq"), this), row++, 4);
    struct Swing {
        QString caption;
        const char *startChange, *startFreq, *endChange, *endFreq;
    };
    // Each swing row has four controls: the start change and its frequency, then the end change
    // and its frequency.
    const Swing swings[] = {
        {tr("Radius"), "editAnimationStartChangeRadius", "tbAnimationStartFreqRadius",
         "editAnimationEndChangeRadius", "tbAnimationEndFreqRadius"},
        {tr("Angle (degrees)"), "editAnimationStartChangeAngle", "tbAnimationStartFreqAngle",
         "editAnimationEndChangeAngle", "tbAnimationEndFreqAngle"},
        {tr("Bumps"), "editAnimationStartChangeBumps", "tbAnimationStartFreqBumps",
         "editAnimationEndChangeBumps", "tbAnimationEndFreqBumps"},
        {tr("Smooth"), "editAnimationStartChangeSmooth", "tbAnimationStartFreqSmooth",
         "editAnimationEndChangeSmooth", "tbAnimationEndFreqSmooth"},
    };
    for (const Swing& s : swings) {
        grid->addWidget(new QLabel(s.caption, this), row, 0);
        grid->addWidget(field(s.startChange), row, 1);
        grid->addWidget(spin(s.startFreq), row, 2);
        grid->addWidget(field(s.endChange), row, 3);
        grid->addWidget(spin(s.endFreq), row++, 4);
    }
    struct Offset {
        QString caption;
        QWidget* amount;
        const char* freq;
    };
    // The amount widgets are created as the table is built. Their syncs are registered before
    // those of the frequency spins.
    const Offset offsets[] = {
        {tr("Rocks"), list("comboAnimationRocks"), "tbAnimationFreqRocks"},
        {tr("Rocker (\u00f7 100)"), spin("tbAnimationRocker"), "tbAnimationFreqRocker"},
        {tr("Ellipse width"), list("comboAnimationEllipseWidth"), "tbAnimationFreqW"},
        {tr("Ellipse height"), list("comboAnimationEllipseHeight"), "tbAnimationFreqH"},
    };
    for (const Offset& o : offsets) {
        grid->addWidget(new QLabel(o.caption, this), row, 0);
        grid->addWidget(o.amount, row, 1);
        grid->addWidget(new QLabel(tr("Freq"), this), row, 2);
        grid->addWidget(spin(o.freq), row++, 3);
    }
    // Fills every widget from the panel once, after all syncs are registered.
    syncFromPanel();
}

void AnimationDialog::syncFromPanel() {
    for (const auto& sync : syncs_) sync();
}

void AnimationDialog::setEncoder(const QString& ffmpeg) {
    ffmpeg_ = ffmpeg;
    updateFormats();
}

void AnimationDialog::updateFormats() {
    const bool videos = !ffmpeg_.isEmpty();
    auto* model = qobject_cast<QStandardItemModel*>(format_->model());
    // The first three items are the video formats and the fourth is PNG frames. The model is
    // checked in case the combo does not use a standard item model.
    for (int i = 0; i < 3; ++i)
        if (QStandardItem* item = model ? model->item(i) : nullptr) item->setEnabled(videos);
    if (!videos) {
        format_->setCurrentIndex(3);
        formatNote_->setText(
            tr("The video formats need the ffmpeg program, which is not on PATH (Debian: apt "
               "install ffmpeg); PNG frames need nothing more."));
    } else {
        formatNote_->setText(tr("Videos are made with %1.").arg(ffmpeg_));
    }
}

void AnimationDialog::exportWithDialogs() {
    // A click while an export runs is ignored. The event loop during encoding can deliver such a
    // click.
    if (export_) return;
    // The combo's item order must match AnimationFormat, because the index is cast straight to it.
    const auto format = static_cast<AnimationFormat>(format_->currentIndex());
    AnimationRequest request;
    request.format = format;
    request.fps = fps_->value();
    const std::string folder = studio_.exportFolder();
    // Dialogs open in the studio's export folder, or in the home folder when none is set.
    const QString start = folder.empty() ? QDir::homePath() : fromNative(folder);
    if (format == AnimationFormat::PngFrames) {
        const auto chosen = host_.chooseFolder(tr("Export the frames into"), start);
        if (!chosen) return;
        request.target = *chosen;
    } else {
        const QString ext = QString::fromLatin1(animationExtension(format));
        const auto chosen = host_.saveFile({tr("Export animation"), QDir(start).filePath("quillora" + ext),
                                            format_->currentText() + " (*" + ext + ")"});
        if (!chosen) return;
        request.target = *chosen;
        // A name typed without a suffix gets the format's extension appended.
        if (QFileInfo(fromNative(request.target)).suffix().isEmpty()) request.target += ext.toStdString();
    }
    if (keep_->isChecked()) {
        const auto chosen = host_.chooseFolder(tr("Keep the frames' files in"), start);
        // Cancelling any folder or file dialog returns before anything has started.
        if (!chosen) return;
        request.keepFolder = *chosen;
    }

    Label& status = studio_.panel().label(StatusBar1);
    const int frames = studio_.panel().trackBar(tbFrames).position();
    // The bar counts frames, up to the tbFrames position.
    progress_->setRange(0, frames);
    progress_->setValue(0);
    exportButton_->setEnabled(false);
    cancel_->setEnabled(true);
    preview_->start(request.fps);
    std::vector<std::string> written;
    bool drawn = false;
    int made = 0;
    // guarded returns false when the body throws, which covers draw, encode and place failures.
    const bool ok = studio_.guarded([&] {
        AnimationExport job(studio_, request, toNative(ffmpeg_));
        // export_ points at this stack object. It is cleared on both the normal and the throwing
        // path, so cancel never reaches a destroyed job.
        export_ = &job;
        job.onFrame = [this](int frame, int, const Bitmap& picture) {
            progress_->setValue(frame);
            preview_->addFrame(imageOf(picture));
            if (frameMade) frameMade(frame);
        };
        try {
            drawn = job.drawFrames();
            if (drawn && format != AnimationFormat::PngFrames) {
                // The encoder works beside the event loop, so that Cancel still answers.
                progress_->setRange(0, 0);
                std::string failure;
                QFutureWatcher<void> watcher;
                QEventLoop wait;
                connect(&watcher, &QFutureWatcher<void>::finished, &wait, &QEventLoop::quit);
                watcher.setFuture(QtConcurrent::run([&job, &failure] {
                    try {
                        job.encode();
                    } catch (const std::exception& e) {
                        // The worker only records the message. It is rethrown on this thread once
                        // the loop has ended.
                        failure = e.what();
                    }
                }));
                // The wait is skipped when the encoding has already finished, because the finished
                // signal has then been delivered or needs no waiting.
                if (!watcher.isFinished()) wait.exec();
                progress_->setRange(0, frames);
                progress_->setValue(frames);
                if (!failure.empty()) throw FileError(failure);
            }
            // A Cancel during encoding also counts as not drawn, so nothing is placed.
            drawn = drawn && !job.cancelled();
            if (drawn) written = job.place();
            made = job.framesDrawn();
        } catch (...) {
            export_ = nullptr;
            throw;
        }
        export_ = nullptr;
    });
    exportButton_->setEnabled(true);
    cancel_->setEnabled(false);
    // On failure the bar is reset and no status line is written here.
    if (!ok) {
        progress_->setValue(0);
        return;
    }
    if (!drawn) {
        progress_->setValue(0);
        status.setCaption(tr("Animation export cancelled; nothing of it was kept").toStdString());
        return;
    }
    // For PNG frames the target is a folder, shown with a trailing slash.
    const std::string where = format == AnimationFormat::PngFrames ? request.target + "/" : request.target;
    std::string said = format == AnimationFormat::PngFrames
                           ? "Exported " + std::to_string(made) + " frames into " + where
                           : "Exported the animation " + where;
    if (!request.keepFolder.empty()) said += "; the frames' files are in " + request.keepFolder;
    status.setCaption(said);
}

void AnimationDialog::cancel() {
    // Does nothing when no export is running.
    if (export_) export_->cancel();
}

void AnimationDialog::closeEvent(QCloseEvent* event) {
    // Both ways of closing cancel a running export and stop the preview before the dialog closes.
    cancel();
    preview_->stop();
    QDialog::closeEvent(event);
}

void AnimationDialog::reject() {
    cancel();
    preview_->stop();
    QDialog::reject();
}

}  // namespace quill
