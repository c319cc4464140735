#include "window/TForm1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>

#include "studio/Studio.h"
#include "window/ActionPanel.h"
#include "window/ControlTooltips.h"
#include "window/FieldMarks.h"
#include "window/HiddenGroups.h"
#include "window/HistoryDock.h"
#include "window/ImageView.h"
#include "window/LiveDrawing.h"
#include "window/MainActions.h"
#include "window/MultiRowTabs.h"
#include "window/NamedWidgets.h"
#include "window/OverlaySwitch.h"
#include "window/PathOverlay.h"
#include "window/PictureOverlays.h"
#include "window/PictureWindow.h"
#include "window/PlotPreview.h"
#include "window/QtHost.h"
#include "window/SwatchDialogs.h"
#include "window/TabPages.h"
#include "window/UndoWiring.h"
#include "window/VectorPreview.h"
#include "window/WidgetBinding.h"
#include "window/WindowKeys.h"

namespace quill {
namespace {

constexpr int kPictureSide = 600;
constexpr int kColumnWidth = 189;
constexpr int kTabsHeight = 472;
constexpr int kActionHeight = 128;
constexpr int kStripHeight = 36;

// A narrow sans font: the column is 189 pixels wide and its captions must read in full.
QFont windowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

}  // namespace

TForm1::TForm1(QtHost& host, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      host_(host),
      studio_(std::make_unique<Studio>(host)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("QuIlLora"));
    setFont(windowFont());
    setAcceptDrops(true);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(client);
    buildBlocks(client);
    host.attach(this, image_);
    binding_ = std::make_unique<WidgetBinding>(*studio_, *this);
    applyTooltips(*this);
    fieldMarks_ = std::make_unique<FieldMarks>(*studio_, *binding_);
    // Before the picture's handlers, so that an undo step opens and a stroke shows before
    // the studio handles a press.
    undo_ = std::make_unique<UndoWiring>(*studio_, *binding_, image_);
    swatches_ = std::make_unique<SwatchDialogs>(*studio_, *undo_, *this);
    overlay_ = std::make_unique<OverlaySwitch>(*studio_, *image_);
    // A step done or taken back may have moved what the overlay marks.
    connect(undo_.get(), &UndoWiring::undoChanged, overlay_->overlay(), qOverload<>(&QWidget::update));
    pictureOverlays_ = std::make_unique<PictureOverlays>();
    pictureOverlays_->add([path = overlay_->overlay()](QPainter& p, const PictureToWidget& m,
                                                       const QRectF& area) { path->paintOver(p, m, area); });
    connect(overlay_->overlay(), &PathOverlay::changed, pictureOverlays_.get(), &PictureOverlays::changed);
    connect(undo_.get(), &UndoWiring::undoChanged, pictureOverlays_.get(), &PictureOverlays::changed);
    restoreRunThreads();
    live_ = std::make_unique<LiveDrawing>(*studio_, *binding_, *undo_, *image_);
    history_ = new HistoryDock(*this);
    addDockWidget(Qt::RightDockWidgetArea, history_);
    history_->hide();
    // Live pictures are kept once left alone; a live run is not a run started with Draw.
    history_->setLiveRunTest([this] { return live_->busy(); });
    live_->setPictureHooks([this] { history_->livePictureDone(); },
                           [this] { history_->livePictureReplaced(); });
    actions_ = std::make_unique<MainActions>(*this);
    // The menu bar sits above the client area, which keeps its size: the window grows by
    // the bar's height.
    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    connectPicture();
    binding_->syncAll();
    // Every menu's keys are in place now.
    keys_ = std::make_unique<WindowKeys>(*this);
}

TForm1::~TForm1() {
    host_.setPictureListener({});
    host_.setPointerSource({});
    delete pictureWindow_;
}

void TForm1::buildBlocks(QWidget* client) {
    QWidget* panel1 = panelWidget(client, "Panel1", QRect(0, 0, kClientWidth, kPictureSide));
    // The hidden group lies under the picture and is never shown.
    QWidget* hidden = panelWidget(panel1, "hiddenGroup", QRect(0, 0, kPictureSide, kPictureSide));
    buildHiddenGroup(hidden);
    hidden->hide();
    QWidget* animation = panelWidget(panel1, "panelAnimation", QRect(0, 0, kPictureSide, 420));
    buildAnimationPanel(animation);
    image_ = place<ImageView>(panel1, "Image1", QRect(0, 0, kPictureSide, kPictureSide));
    // View > Vector preview lays the SVG drawing over the picture.
    vector_ = place<VectorView>(panel1, "vectorView", QRect(0, 0, kPictureSide, kPictureSide));
    vector_->hide();
    // View > Plotter preview lays the plot's page over it.
    plot_ = place<PlotView>(panel1, "plotView", QRect(0, 0, kPictureSide, kPictureSide));
    plot_->hide();
    buildColumn(
        panelWidget(panel1, "Panel3", QRect(kClientWidth - kColumnWidth, 0, kColumnWidth, kPictureSide)));

    QWidget* panel2 = panelWidget(client, "Panel2", QRect(0, kPictureSide, kClientWidth, kStripHeight));
    auto* progress = place<QProgressBar>(panel2, "pbSteps", QRect(1, 0, kClientWidth - 2, 19));
    progress->setTextVisible(false);
    auto* status = place<QStatusBar>(panel2, "StatusBar1", QRect(0, 19, kClientWidth, kStripHeight - 19));
    status->setSizeGripEnabled(false);
}

void TForm1::buildColumn(QWidget* panel3) {
    tabs_ = place<MultiRowTabs>(panel3, "TabControl1", QRect(0, 0, kColumnWidth, kTabsHeight));
    // The titles are known before the binding runs, so that the pages can be fitted.
    QStringList titles;
    for (const std::string& title : studio_->panel().list(TabControl1).items())
        titles << QString::fromStdString(title);
    tabs_->setTabs(titles);
    const QRect client = tabs_->clientRect();
    buildFunctionPage(panelWidget(tabs_, "panelFunction", client));
    buildColorsPage(panelWidget(tabs_, "panelColors", client));
    buildValuesPage(panelWidget(tabs_, "panelStartEnd", client));
    buildPointsPage(panelWidget(tabs_, "panelPoints", client));
    buildSvgPage(panelWidget(tabs_, "panelSVG", client));
    buildPathsPage(panelWidget(tabs_, "panelPaths", client));
    buildActionPanel(panelWidget(panel3, "Panel5", QRect(0, kTabsHeight, kColumnWidth, kActionHeight)));
}

void TForm1::connectPicture() {
    Studio* s = studio_.get();
    connect(image_, &ImageView::pressed, this,
            [s](MouseButtons held) { s->guarded([&] { s->Image1MouseDown(held); }); });
    connect(image_, &ImageView::moved, this,
            [s](MouseButtons held) { s->guarded([&] { s->Image1MouseMove(held); }); });
    connect(image_, &ImageView::released, this, [s] { s->guarded([s] { s->Image1MouseUp(); }); });
    connect(image_, &ImageView::contextRequested, this,
            [s] { s->guarded([s] { s->Image1ContextPopup(); }); });
    connect(image_, &ImageView::clicked, this, [s] { s->guarded([s] { s->DrawOrStop(); }); });
    connect(vector_, &VectorView::clicked, this, [s] { s->guarded([s] { s->DrawOrStop(); }); });
    connect(plot_, &PlotView::clicked, this, [s] { s->guarded([s] { s->DrawOrStop(); }); });
    s->setRunEndedHook([this] { runEnded(); });
    // A change on the SVG tab changes what the preview shows; a short pause gathers a drag.
    auto* pause = new QTimer(this);
    pause->setSingleShot(true);
    pause->setInterval(150);
    connect(pause, &QTimer::timeout, this, &TForm1::refreshVectorPreview);
    for (QSlider* bar : findChild<QWidget*>(QStringLiteral("panelSVG"))->findChildren<QSlider*>())
        connect(bar, &QSlider::valueChanged, pause, qOverload<>(&QTimer::start));
    for (QCheckBox* box : findChild<QWidget*>(QStringLiteral("panelSVG"))->findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, pause, qOverload<>(&QTimer::start));
}

void TForm1::create() {
    // A first start: nothing opens by itself, the status line says where the examples are.
    std::error_code noSettings;
    const bool firstStart = !std::filesystem::exists(studio_->files().settingsFile, noSettings);
    studio_->guarded([this] { studio_->FormCreate(); });
    binding_->syncAll();
    // Only now is it known where the program's data lies (installed or beside the program)
    // and where it saves.
    actions_->fillExamples();
    // The window's own options are in the settings file found just now: an installed copy's
    // is not the one beside the program that the constructor read.
    restoreRunThreads();
    actions_->fillThreads();
    overlay_->restoreShowPath();
    const QSignalBlocker quiet(actions_->showPath);
    actions_->showPath->setChecked(overlay_->showPath());
    actions_->showSaved->setEnabled(!studio_->lastSavedFolder().empty());
    live_->restore();
    history_->load();
    history_->restoreShown();
    if (firstStart && studio_->panel().label(StatusBar1).caption().empty())
        studio_->panel()
            .label(StatusBar1)
            .setCaption(tr("Welcome: the examples are under File \u25b8 Open example\u2026").toStdString());
}

// Closing ends the program. A run in progress holds the event loop inside its click
// handler, so it is asked to stop after its current step; otherwise it would go on
// drawing, unseen, before the program could end.
void TForm1::closeEvent(QCloseEvent* event) {
    RunState& run = studio_->runState();
    if (run.running || run.frameBatch) run.stopRequest = true;
    if (run.frameBatch) studio_->panel().checkBox(cbStopMakingFrames).setCheckedQuietly(true);
    live_->windowClosing();
    if (pictureWindow_ && pictureWindow_->isVisible()) pictureWindow_->close();
    QMainWindow::closeEvent(event);
}

void TForm1::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

}  // namespace quill
