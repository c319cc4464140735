#pragma once
// File > Export animation...: the frame batch's values (the controls of the hidden batch
// panel, remembered per style like every setting), the frames per second and the format
// (MP4, WebM, GIF through ffmpeg, or PNG frames into a folder), and whether each frame's
// three files are kept. Export asks where, then draws the frames with a progress bar and a
// Cancel that removes everything of that export (studio/AnimationExport); the frames play in
// the picture area as they are made, until the dialog closes.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QVector>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace quill {

class AnimationExport;
class QtHost;
class Studio;

// Plays the frames of an export over the picture, in a loop, at the chosen rate.
class AnimationPreview : public QLabel {
    Q_OBJECT
public:
    explicit AnimationPreview(QWidget* parent);
    void start(int fps);
    void addFrame(const QImage& frame);
    void stop();
    int frameCount() const { return static_cast<int>(frames_.size()); }
    int shownFrame() const { return shown_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void next();
    QVector<QImage> frames_;
    QTimer* timer_ = nullptr;
    int shown_ = -1;
};

class AnimationDialog : public QDialog {
    Q_OBJECT
public:
    // The preview lies over the picture area, a child of pictureArea.
    AnimationDialog(Studio& studio, QtHost& host, QWidget* pictureArea, QWidget* parent);
    ~AnimationDialog() override;

    // The ffmpeg program the video formats need ("" when there is none: they are disabled
    // and the dialog says why). Found on PATH when the dialog is made.
    void setEncoder(const QString& ffmpeg);
    // Every widget from its control.
    void syncFromPanel();
    // Asks where, then exports; returns when it has ended (done, failed or cancelled).
    void exportWithDialogs();
    // Cancel: the export stops after its current step and removes what it made.
    void cancel();
    bool exporting() const { return export_ != nullptr; }
    AnimationPreview* preview() const { return preview_; }
    // Told while frames are drawn (tests cancel from here).
    std::function<void(int frame)> frameMade;

    // Close: cancels an export still going and stops the preview.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildBatchValues(QGridLayout* grid);
    void updateFormats();

    Studio& studio_;
    QtHost& host_;
    QString ffmpeg_;
    QSpinBox* fps_ = nullptr;
    QComboBox* format_ = nullptr;
    QLabel* formatNote_ = nullptr;
    QCheckBox* keep_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* cancel_ = nullptr;
    AnimationPreview* preview_ = nullptr;
    AnimationExport* export_ = nullptr;
    std::vector<std::function<void()>> syncs_;
};

}  // namespace quill
