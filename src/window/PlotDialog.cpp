/*
 * Builds a form of plot options, turns each edit into a plot made on a worker thread after a short
 * pause, shows that plot's count of kept lines and its report, and exports either the shown plot
 * or one made afresh. The path is setOptions or an edit, then changed, then the single-shot
 * pause_, then start on a worker, then take when the watcher finishes. Three flags tie this
 * together: setting_ silences changed while the form is filled, shownCurrent_ says whether the
 * shown plot still matches the form, and again_ makes take throw away a result that an edit
 * overtook. Closing the dialog stores the form's options.
 */
#include "window/PlotDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "base/Errors.h"
#include "plot/PlotRecipe.h"
#include "studio/Studio.h"

namespace quill {
namespace {

// The pages in the order of PageName.
const char* const kPages[] = {"A5", "A4", "A3", "A2", "A1", "A0", "Letter", "Legal", "Tabloid"};

// Keyboard tracking is off, so valueChanged fires when typing is committed or the arrows are used,
// not on each keystroke; typing 12.5 starts one plot, not one each for 1, 12 and 12.5.
QDoubleSpinBox* numberBox(QWidget* parent, const char* name, double least, double most, int decimals,
                          const QString& suffix) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(least, most);
    box->setDecimals(decimals);
    box->setSuffix(suffix);
    box->setKeyboardTracking(false);
    return box;
}

// A row of several widgets: its label's mnemonic goes to the first of them.
void addRow(QFormLayout* form, const QString& text, QWidget* buddy, const QList<QWidget*>& widgets) {
    // The label is owned by the form's widget, and its buddy makes the mnemonic focus the first
    // widget of the row rather than the row's layout.
    auto* label = new QLabel(text, form->parentWidget());
    label->setBuddy(buddy);
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets) row->addWidget(w);
    form->addRow(label, row);
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

// buildForm has to run first, since setOptions at the end calls changed, which uses the widgets
// and starts pause_.
PlotDialog::PlotDialog(Studio& studio, ExportPlot exportPlot, QWidget* parent)
    : QDialog(parent), studio_(studio), exportPlot_(std::move(exportPlot)) {
    setObjectName(QStringLiteral("plotDialog"));
    setWindowTitle(tr("Export for plotter"));
    buildForm();
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    // Every change restarts this 200 ms timer, so a burst of edits leads to a single plot, made
    // 200 ms after the last of them.
    pause_->setInterval(200);
    connect(pause_, &QTimer::timeout, this, &PlotDialog::start);
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, &PlotDialog::take);
    // Filling the form from the stored options ends in changed, which makes the first plot once
    // the pause has passed.
    setOptions(studio_.storedPlotOptions());
}

void PlotDialog::buildForm() {
    auto* lines = new QGroupBox(tr("Lines"), this);
    auto* linesForm = new QFormLayout(lines);
    mode_ = new QComboBox(lines);
    mode_->setObjectName(QStringLiteral("plotMode"));
    // Index 0 is Outlines and index 1 is Rails; setOptions and options() map the two modes by
    // these indices.
    mode_->addItems({tr("Outlines: each step's outline"), tr("Rails: each vertex across the steps")});
    linesForm->addRow(tr("&Draw"), mode_);
    spacingPen_ = checkBox(lines, "plotSpacingPen", tr("The pen's &width"));
    spacing_ = numberBox(lines, "plotSpacing", 0, 100, 3, tr(" mm"));
    addRow(linesForm, tr("&Spacing"), spacingPen_, {spacingPen_, spacing_});
    frame_ = new QComboBox(lines);
    frame_->setObjectName(QStringLiteral("plotFrame"));
    frame_->addItems({tr("The picture (lines clipped to it)"), tr("The whole drawing")});
    linesForm->addRow(tr("Fit to the pa&ge"), frame_);

    auto* paper = new QGroupBox(tr("Page and pens"), this);
    auto* paperForm = new QFormLayout(paper);
    page_ = new QComboBox(paper);
    page_->setObjectName(QStringLiteral("plotPage"));
    // The named pages take indices 0 to 8, in the order of PageName, and Custom comes last at
    // index 9; changed() finds Custom as the last item.
    for (const char* name : kPages) page_->addItem(QString::fromLatin1(name));
    page_->addItem(tr("Custom"));
    landscape_ = checkBox(paper, "plotLandscape", tr("&Landscape"));
    addRow(paperForm, tr("&Page"), page_, {page_, landscape_});
    pageWidth_ = numberBox(paper, "plotPageWidth", 10, 5000, 1, tr(" mm"));
    pageHeight_ = numberBox(paper, "plotPageHeight", 10, 5000, 1, tr(" mm"));
    addRow(paperForm, tr("Custom si&ze"), pageWidth_,
           {pageWidth_, new QLabel(QStringLiteral("×"), paper), pageHeight_});
    margin_ = numberBox(paper, "plotMargin", 0, 1000, 1, tr(" mm"));
    paperForm->addRow(tr("&Margin"), margin_);
    pens_ = new QLineEdit(paper);
    pens_->setObjectName(QStringLiteral("plotPens"));
    pens_->setToolTip(
        tr("One pen a layer, as #RRGGBB:WIDTH:NAME apart by commas, e.g. "
           "#000000:0.3:black,#c00000:0.5:red; each line goes to the pen nearest its colour"));
    paperForm->addRow(tr("Pe&ns"), pens_);
    pensFromRun_ = new QSpinBox(paper);
    pensFromRun_->setObjectName(QStringLiteral("plotPensFromRun"));
    // At 0 the box shows the special text, and the pens typed in pens_ are used.
    pensFromRun_->setRange(0, 16);
    pensFromRun_->setSpecialValueText(tr("No: the pens above"));
    pensFromRun_->setKeyboardTracking(false);
    paperForm->addRow(tr("Pens from the &run's colours"), pensFromRun_);

    auto* path = new QGroupBox(tr("Pen path"), this);
    auto* pathForm = new QFormLayout(path);
    tolerance_ = numberBox(path, "plotTolerance", 0, 10, 3, tr(" mm"));
    pathForm->addRow(tr("&Tolerance"), tolerance_);
    simplify_ = checkBox(path, "plotSimplify", tr("S&implify"));
    join_ = checkBox(path, "plotJoin", tr("&Join"));
    order_ = checkBox(path, "plotOrder", tr("&Order"));
    addRow(pathForm, tr("Steps"), simplify_, {simplify_, join_, order_});
    passes_ = new QSpinBox(path);
    passes_->setObjectName(QStringLiteral("plotPasses"));
    passes_->setRange(0, 1000);
    passes_->setKeyboardTracking(false);
    pathForm->addRow(tr("Improvement p&asses"), passes_);
    downSpeed_ = numberBox(path, "plotDownSpeed", 0.1, 10000, 1, tr(" mm/s"));
    upSpeed_ = numberBox(path, "plotUpSpeed", 0.1, 10000, 1, tr(" mm/s"));
    addRow(pathForm, tr("Speed down, &up"), downSpeed_, {downSpeed_, upSpeed_});
    liftTime_ = numberBox(path, "plotLiftTime", 0, 60, 3, tr(" s"));
    dropTime_ = numberBox(path, "plotDropTime", 0, 60, 3, tr(" s"));
    addRow(pathForm, tr("Li&ft, drop"), liftTime_, {liftTime_, dropTime_});

    auto* left = new QVBoxLayout;
    left->addWidget(lines);
    left->addWidget(paper);
    left->addWidget(path);
    left->addStretch();

    kept_ = new QLabel(this);
    kept_->setObjectName(QStringLiteral("plotKept"));
    report_ = new QPlainTextEdit(this);
    report_->setObjectName(QStringLiteral("plotReport"));
    report_->setReadOnly(true);
    report_->setLineWrapMode(QPlainTextEdit::NoWrap);
    report_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Wide enough for the report's tables.
    report_->setMinimumWidth(QFontMetrics(report_->font()).horizontalAdvance(QString(98, QLatin1Char('0'))) +
                             24);
    auto* right = new QVBoxLayout;
    right->addWidget(kept_);
    right->addWidget(report_, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);

    auto* buttons = new QDialogButtonBox(this);
    export_ = buttons->addButton(tr("&Export..."), QDialogButtonBox::AcceptRole);
    export_->setObjectName(QStringLiteral("plotExport"));
    buttons->addButton(QDialogButtonBox::Close);
    connect(export_, &QPushButton::clicked, this, &PlotDialog::exportShown);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* all = new QVBoxLayout(this);
    all->addLayout(columns, 1);
    all->addWidget(buttons);

    // The signals are connected only here, after the combo boxes are filled, so adding their items
    // cannot call changed before pause_ exists.
    for (QComboBox* box : {mode_, frame_, page_})
        connect(box, &QComboBox::currentIndexChanged, this, &PlotDialog::changed);
    for (QCheckBox* box : {spacingPen_, landscape_, simplify_, join_, order_})
        connect(box, &QCheckBox::toggled, this, &PlotDialog::changed);
    for (QDoubleSpinBox* box :
         {spacing_, pageWidth_, pageHeight_, margin_, tolerance_, downSpeed_, upSpeed_, liftTime_, dropTime_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &PlotDialog::changed);
    for (QSpinBox* box : {pensFromRun_, passes_})
        connect(box, &QSpinBox::valueChanged, this, &PlotDialog::changed);
    // The pens are read only when editing finishes, so half-typed pen text is not parsed on every
    // keystroke.
    connect(pens_, &QLineEdit::editingFinished, this, &PlotDialog::changed);
}

void PlotDialog::setOptions(const PlotOptions& o) {
    // While setting_ is true, changed returns at once, so the twenty or so setters below lead to
    // one call of changed at the end instead of a restart for each.
    setting_ = true;
    mode_->setCurrentIndex(o.mode == PlotMode::Rails ? 1 : 0);
    spacingPen_->setChecked(!o.spacing);
    // A spacing that is not set means the pen's width; the box then shows the first pen's width,
    // or 0.3 when there are no pens, ready for when the check box is cleared.
    spacing_->setValue(o.spacing.value_or(o.pens.empty() ? 0.3 : o.pens.front().width));
    frame_->setCurrentIndex(o.frame == PlotFrame::Drawing ? 1 : 0);
    page_->setCurrentIndex(static_cast<int>(o.page.name));
    pageWidth_->setValue(o.page.customWidth);
    pageHeight_->setValue(o.page.customHeight);
    landscape_->setChecked(o.page.landscape);
    margin_->setValue(o.margin);
    pens_->setText(QString::fromStdString(pensText(o.pens)));
    pensFromRun_->setValue(o.pensFromRun);
    tolerance_->setValue(o.tolerance);
    simplify_->setChecked(o.simplify);
    join_->setChecked(o.join);
    order_->setChecked(o.order);
    passes_->setValue(o.passes);
    downSpeed_->setValue(o.penDownSpeed);
    upSpeed_->setValue(o.penUpSpeed);
    liftTime_->setValue(o.liftTime);
    dropTime_->setValue(o.dropTime);
    setting_ = false;
    changed();
}

// Collects the form into options and checks them; start and done catch std::exception around calls
// to this.
PlotOptions PlotDialog::options() const {
    PlotOptions o;
    o.mode = mode_->currentIndex() == 1 ? PlotMode::Rails : PlotMode::Outlines;
    if (!spacingPen_->isChecked()) o.spacing = spacing_->value();
    o.frame = frame_->currentIndex() == 1 ? PlotFrame::Drawing : PlotFrame::Picture;
    o.page.name = static_cast<PageName>(page_->currentIndex());
    o.page.customWidth = pageWidth_->value();
    o.page.customHeight = pageHeight_->value();
    o.page.landscape = landscape_->isChecked();
    o.margin = margin_->value();
    o.pens = parsePens(pens_->text().toStdString());
    o.pensFromRun = pensFromRun_->value();
    o.tolerance = tolerance_->value();
    o.simplify = simplify_->isChecked();
    o.join = join_->isChecked();
    o.order = order_->isChecked();
    o.passes = passes_->value();
    o.penDownSpeed = downSpeed_->value();
    o.penUpSpeed = upSpeed_->value();
    o.liftTime = liftTime_->value();
    o.dropTime = dropTime_->value();
    checkPlotOptions(o);
    return o;
}

void PlotDialog::changed() {
    if (setting_) return;
    // Custom is the last item, so the size boxes are enabled only when it is chosen.
    const bool custom = page_->currentIndex() == page_->count() - 1;
    pageWidth_->setEnabled(custom);
    pageHeight_->setEnabled(custom);
    spacing_->setEnabled(!spacingPen_->isChecked());
    // The plot on show no longer matches the form until a new run ends with no edit pending.
    shownCurrent_ = false;
    pause_->start();
    emit optionsChanged();
}

// Starts the same pause and rebuild as changed, but leaves the enabled states alone and does not
// emit optionsChanged.
void PlotDialog::refresh() {
    shownCurrent_ = false;
    pause_->start();
}

// Busy covers both a plot being made and a rebuild still waiting on the pause.
bool PlotDialog::busy() const {
    return watcher_.isRunning() || pause_->isActive();
}

QString PlotDialog::reportText() const {
    return report_->toPlainText();
}

QString PlotDialog::keptText() const {
    return kept_->text();
}

// Without a shown plot, the report area holds the error text, and Export stays disabled until take
// shows a plot.
void PlotDialog::showFailure(const QString& text) {
    shown_.reset();
    kept_->clear();
    report_->setPlainText(text);
    export_->setEnabled(false);
    emit reportShown();
}

void PlotDialog::start() {
    // Only one worker runs at a time; an edit during a run marks again_, and take then drops that
    // run's result and starts over.
    if (watcher_.isRunning()) {
        again_ = true;
        return;
    }
    // What the worker needs is taken here, on the window's thread: the run's lines as they
    // stand and the recipe the file will carry.
    PlotOptions o;
    PlotSource source;
    std::string recipe;
    // Any failure to read the options, the source or the recipe is shown in place of the report,
    // and no worker is started.
    try {
        o = options();
        source = studio_.plotSource();
        recipe = plotRecipeText(studio_.plotRecipe(), o);
    } catch (const std::exception& e) {
        showFailure(QString::fromStdString(e.what()));
        return;
    }
    kept_->setText(tr("Making the plot..."));
    // The worker gets its own copies of the source, the options and the recipe, and reaches
    // nothing of the studio, so later edits on the window's thread cannot affect it.
    watcher_.setFuture(
        QtConcurrent::run([source = std::move(source), o, recipe = std::move(recipe)]() mutable -> Outcome {
            try {
                // The worker's errors come back as text in the Outcome, because an exception
                // cannot cross to the window's thread through the watcher here.
                return {makePlot(source, o, std::move(recipe)), QString()};
            } catch (const std::exception& e) {
                return {std::nullopt, QString::fromStdString(e.what())};
            }
        }));
}

void PlotDialog::take() {
    // The result is read before again_ is checked; when a restart was asked for, it is dropped
    // unseen.
    Outcome result = watcher_.result();
    if (again_) {
        again_ = false;
        start();
        return;
    }
    if (!result.plot) {
        showFailure(result.error);
        return;
    }
    shown_ = std::move(result.plot);
    // When an edit came in during the run and its pause is still waiting, the plot is shown but
    // counted as stale, so Export will not use it.
    shownCurrent_ = !pause_->isActive();
    const LayerReport& total = shown_->report.total;
    const int pens = static_cast<int>(shown_->layers.size());
    // The singular wording is chosen when the plot has exactly one layer.
    kept_->setText(pens == 1
                       ? tr("%1 of %2 lines kept at the spacing, on 1 pen").arg(total.kept).arg(total.offered)
                       : tr("%1 of %2 lines kept at the spacing, on %3 pens")
                             .arg(total.kept)
                             .arg(total.offered)
                             .arg(pens));
    report_->setPlainText(QString::fromStdString(plotReportText(shown_->report, shown_->options)));
    export_->setEnabled(true);
    emit reportShown();
}

void PlotDialog::exportShown() {
    std::optional<PlotResult> plot;
    // The shown plot is reused only when it matches the form and nothing is pending; in any other
    // case the plot is made here, on the window's thread, from the current options.
    if (shown_ && shownCurrent_ && !busy()) {
        plot = shown_;
    } else {
        // guarded reports failure by returning false, and the export then stops without storing
        // the options.
        const bool made = studio_.guarded([&] { plot = studio_.makePlot(options()); });
        if (!made) return;
    }
    // The options are stored before export, so they are kept even if the export itself then fails.
    keepOptions();
    exportPlot_(*plot);
}

void PlotDialog::keepOptions() {
    studio_.guarded([&] { studio_.storePlotOptions(options()); });
}

// This runs on every close, Export or Close alike.
void PlotDialog::done(int result) {
    // The options shown are the ones the next export starts from, even when none was written.
    try {
        const PlotOptions o = options();
        studio_.guarded([&] { studio_.storePlotOptions(o); });
    } catch (const std::exception&) {
        // Options that cannot make a plot are not kept; the stored ones stay.
    }
    QDialog::done(result);
}

}  // namespace quill
