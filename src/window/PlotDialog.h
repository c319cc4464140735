#pragma once
// File > Export for plotter...: the plot options (lines, spacing, frame, page, margin, pens,
// simplification, joining, ordering and the plotter's speeds), the report of the plot they
// make from the last run (made on a worker thread whenever an option changes), how many
// lines were kept, and Export, which writes the plot shown. The options are kept in the
// settings file's [plot] section, so the dialog opens with them again after a restart.
#include <QDialog>
#include <QFutureWatcher>
#include <functional>
#include <optional>

#include "plot/Plot.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace quill {

class Studio;

class PlotDialog : public QDialog {
    Q_OBJECT
public:
    // Asks where to write the plot and writes it; true when it was written.
    using ExportPlot = std::function<bool(const PlotResult&)>;

    PlotDialog(Studio& studio, ExportPlot exportPlot, QWidget* parent);

    // The widgets from the options.
    void setOptions(const PlotOptions& options);
    // The options the widgets give. Throws PlotOptionError for pens that cannot be read or
    // a page and margins that leave no room.
    PlotOptions options() const;
    // Makes the plot and its report again, from the last run as it is now.
    void refresh();
    // Writes the plot of the options shown (made now when the one shown is not theirs) and
    // keeps the options.
    void exportShown();
    bool busy() const;
    QString reportText() const;
    QString keptText() const;

signals:
    // A report (or the reason there is none) is shown.
    void reportShown();
    // The user changed an option (the plotter preview follows).
    void optionsChanged();

protected:
    void done(int result) override;

private:
    void buildForm();
    void changed();
    void start();
    void take();
    void showFailure(const QString& text);
    // Keeps the options in the settings file; a failure is said in the status line.
    void keepOptions();

    Studio& studio_;
    ExportPlot exportPlot_;
    QComboBox* mode_ = nullptr;
    QCheckBox* spacingPen_ = nullptr;
    QDoubleSpinBox* spacing_ = nullptr;
    QComboBox* frame_ = nullptr;
    QComboBox* page_ = nullptr;
    QDoubleSpinBox* pageWidth_ = nullptr;
    QDoubleSpinBox* pageHeight_ = nullptr;
    QCheckBox* landscape_ = nullptr;
    QDoubleSpinBox* margin_ = nullptr;
    QLineEdit* pens_ = nullptr;
    QSpinBox* pensFromRun_ = nullptr;
    QDoubleSpinBox* tolerance_ = nullptr;
    QCheckBox* simplify_ = nullptr;
    QCheckBox* join_ = nullptr;
    QCheckBox* order_ = nullptr;
    QSpinBox* passes_ = nullptr;
    QDoubleSpinBox* downSpeed_ = nullptr;
    QDoubleSpinBox* upSpeed_ = nullptr;
    QDoubleSpinBox* liftTime_ = nullptr;
    QDoubleSpinBox* dropTime_ = nullptr;
    QLabel* kept_ = nullptr;
    QPlainTextEdit* report_ = nullptr;
    QPushButton* export_ = nullptr;
    QTimer* pause_ = nullptr;

    struct Outcome {
        std::optional<PlotResult> plot;
        QString error;
    };
    QFutureWatcher<Outcome> watcher_;
    bool again_ = false;
    bool setting_ = false;             // the widgets are being set from options
    std::optional<PlotResult> shown_;  // the plot whose report is shown
    bool shownCurrent_ = false;        // it is the plot of the options and run of now
};

}  // namespace quill
