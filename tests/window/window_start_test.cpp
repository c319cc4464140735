// The window after start-up: its frame, the first-start values, one widget per control,
// the never-shown groups, and captions that read in full.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>

#include "engine/Canvas.h"
#include "window/HistoryDock.h"
#include "window/ImageView.h"
#include "window/MultiRowTabs.h"
#include "window/WidgetBinding.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

const char* widgetClassFor(const Control& c) {
    if (c.name() == "TabControl1") return "quill::MultiRowTabs";
    if (c.name() == "StatusBar1") return "QStatusBar";
    switch (c.kind()) {
        case ControlKind::TrackBar:
            return "QSlider";
        case ControlKind::CheckBox:
            return "QCheckBox";
        case ControlKind::RadioButton:
            return "QRadioButton";
        case ControlKind::List:
            return "QComboBox";
        case ControlKind::Edit:
            return "QLineEdit";
        case ControlKind::Label:
            return "QLabel";
        case ControlKind::Button:
            return "QPushButton";
        case ControlKind::ProgressBar:
            return "QProgressBar";
        case ControlKind::Panel:
            return "QWidget";
    }
    return "";
}

// Walks every visible descendant of column, since findChildren searches recursively. Labels and
// buttons must be at least as wide as their size hint. Those, plus line edits and combo boxes,
// must be at least one font line tall. Every widget must end inside its parent and touch no
// visible sibling. state leads each failure message, so a failure names the tab or generator it
// happened under. A failed QVERIFY2 returns from this helper only, not from the calling test.
void checkNothingClipped(QWidget* column, const QString& state) {
    for (QWidget* child : column->findChildren<QWidget*>()) {
        if (!child->isVisible()) continue;
        const QString what = state + ": " + child->objectName() + " " + child->metaObject()->className();
        const bool hasText = qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child);
        if (hasText) QVERIFY2(child->sizeHint().width() <= child->width(), qPrintable(what));
        if (hasText || qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child))
            QVERIFY2(child->fontMetrics().height() <= child->height(), qPrintable(what));
        // bottom() is y + height - 1, so the strict test still lets a widget sit flush with its
        // page's lower edge: y 100 and height 20 give bottom 119, which passes in a page 120 tall.
        QVERIFY2(child->geometry().bottom() < child->parentWidget()->height(),
                 qPrintable(what + " below its page"));
        // Each pair is checked from both sides. Widgets placed edge to edge do not count as
        // overlapping, because QRect(0,0,10,10) ends at x 9 and does not meet QRect(10,0,10,10).
        for (QObject* o : child->parentWidget()->children()) {
            auto* sibling = qobject_cast<QWidget*>(o);
            if (!sibling || sibling == child || !sibling->isVisible()) continue;
            QVERIFY2(!sibling->geometry().intersects(child->geometry()),
                     qPrintable(what + " overlaps " + sibling->objectName()));
        }
    }
}

// Compares every pixel with opaque white, so a transparent or half-transparent pixel counts as not
// white. An image with no pixels passes.
bool allWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

}  // namespace

class WindowStartTest : public QObject {
    Q_OBJECT
private slots:
    // The fixed layout adds up as follows. The image fills x 0 to 599, and Panel3 starts at 601
    // and runs 189 wide to 790. Panel5 starts at y 472, right under the 472-tall tab control.
    // Panel2 starts at 600, under the image, and its 36 rows bring the client area to 636.
    void frameIsFixed() {
        TestWindow w;
        QCOMPARE(w.form.windowTitle(), QStringLiteral("QuIlLora"));
        // The menu bar comes on top of the client area, which keeps its 790 x 636.
        const int bar = w.form.menuBar()->height();
        QVERIFY(bar > 0);
        QCOMPARE(w.form.menuBar()->geometry(), QRect(0, 0, 790, bar));
        QCOMPARE(w.form.clientArea()->geometry(), QRect(0, bar, 790, 636));
        QCOMPARE(w.form.size(), QSize(790, 636 + bar));
        // Equal minimum and maximum sizes keep the user from resizing the window; minimising stays
        // allowed and maximising does not.
        QCOMPARE(w.form.minimumSize(), w.form.maximumSize());
        QVERIFY(!(w.form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(w.widget<QWidget>("Image1")->geometry(), QRect(0, 0, 600, 600));
        QCOMPARE(w.widget<QWidget>("Panel3")->geometry(), QRect(601, 0, 189, 600));
        QCOMPARE(w.widget<QWidget>("TabControl1")->size(), QSize(189, 472));
        QCOMPARE(w.widget<QWidget>("Panel5")->geometry(), QRect(0, 472, 189, 128));
        QCOMPARE(w.widget<QWidget>("Panel2")->geometry(), QRect(0, 600, 790, 36));
        QCOMPARE(w.widget<QWidget>("pbSteps")->size(), QSize(788, 19));
    }

    void firstStartValues() {
        TestWindow w;
        QCOMPARE(w.widget<QSlider>("tbSteps")->value(), 50);
        QCOMPARE(w.widget<QLabel>("labelSteps")->text(), QStringLiteral("50"));
        QCOMPARE(w.widget<QLabel>("labelStartRadius")->text(), QStringLiteral("0.50"));
        QCOMPARE(w.widget<QLabel>("labelEndRadius")->text(), QStringLiteral("1.75"));
        QCOMPARE(w.widget<QComboBox>("comboStyleSelector")->currentText(), QStringLiteral("Sine Wobble"));
        QCOMPARE(w.widget<QPushButton>("btnByParameters")->text(), QStringLiteral("Draw"));
        // A swatch only paints its palette's Window colour when it fills its own background, so
        // both the fill flag and the colour are checked.
        const struct {
            const char* swatch;
            QColor colour;
        } swatches[] = {{"labelStartColorSwatch", Qt::red}, {"labelEndColorSwatch", Qt::blue}};
        for (const auto& s : swatches) {
            auto* label = w.widget<QLabel>(s.swatch);
            QVERIFY2(label->autoFillBackground(), s.swatch);
            QCOMPARE(label->palette().color(QPalette::Window), s.colour);
        }
        // The view is grabbed as it appears on screen, so the check covers what the user sees at
        // its full 600 x 600 and not only the canvas data.
        const QImage shown = w.form.image()->grab().toImage();
        QCOMPARE(shown.size(), QSize(600, 600));
        QVERIFY(allWhite(shown));
        QVERIFY(w.host.messages.empty());
    }

    // The very first start (no settings file yet) says where the examples are and opens
    // nothing; a start with a settings file says nothing of it.
    void firstStartSaysWhereTheExamplesAre() {
        QTemporaryDir folder;
        const QString welcome =
            QStringLiteral("Welcome: the examples are under File \u25b8 Open example\u2026");
        // Both passes share one folder, so order matters. The first pass finds no settings file
        // and must show the welcome tip. Its saveCurrentSettings then writes the file that the
        // second pass finds, which must show no tip.
        for (const bool first : {true, false}) {
            RecordingHost host(folder.path());
            TForm1 form(host);
            form.create();
            QCOMPARE(form.findChild<QStatusBar*>(QStringLiteral("StatusBar1"))->toolTip(),
                     first ? welcome : QString());
            // Neither start opens anything: the canvas store holds only 255 and the history dock
            // stays hidden.
            QVERIFY(form.studio().canvas().store.holdsOnly(255));
            QVERIFY(!form.historyDock()->isVisible());
            form.studio().saveCurrentSettings();
        }
    }

    // Every control of the panel is one real widget of its kind, named after it.
    void everyControlHasItsWidget() {
        TestWindow w;
        for (const Control* c : w.panel().controls()) {
            const QString name = QString::fromStdString(c->name());
            // findChildren matches objectName over all descendants, so exactly one hit proves the
            // name is unique across the whole form and not only under one parent.
            const QList<QWidget*> found = w.form.findChildren<QWidget*>(name);
            QVERIFY2(found.size() == 1, qPrintable(name));
            QVERIFY2(found.front()->inherits(widgetClassFor(*c)), qPrintable(name));
            QCOMPARE(w.form.binding().widgetFor(*c), found.front());
        }
    }

    // The listed controls stay hidden at start. Clicking through every tab then checks that
    // showing a page never brings panelAnimation back.
    void hiddenGroupsNeverShow() {
        TestWindow w;
        for (const char* name :
             {"tbLimitStart", "tbStartScale", "cbScale", "tbGrainEnd", "cbImageWidth", "cbImageHeight",
              "btnLoadUserCurve", "btnSpamUserCurve", "panelAnimation", "btnSecretButton", "tbFrames",
              "panelAnimationNE", "cbTransparent", "tbOpacity"}) {
            QVERIFY2(!w.widget<QWidget>(name)->isVisible(), name);
        }
        auto* tabs = w.widget<MultiRowTabs>("TabControl1");
        for (int i = 0; i < tabs->count(); ++i) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            QVERIFY(!w.widget<QWidget>("panelAnimation")->isVisible());
        }
    }

    // On every tab, and with every path generator chosen, each caption fits its widget and
    // no two widgets of a page overlap.
    void captionsReadInFull() {
        TestWindow w;
        auto* tabs = w.widget<MultiRowTabs>("TabControl1");
        QWidget* column = w.widget<QWidget>("Panel3");
        for (int i = 0; i < tabs->count(); ++i) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            // A tab narrower than its size hint would cut its title, so each tab's rectangle is
            // checked against the hint after it is clicked.
            QVERIFY(tabs->tabRect(i).width() >= tabs->tabSizeHint(i).width());
            checkNothingClipped(column, tabs->tabs()[i]);
        }
        auto* selector = w.widget<QComboBox>("comboPathSelecter");
        // Index 0 is skipped. activated is emitted by hand because setCurrentIndex only emits
        // currentIndexChanged, and the window reacts to the user's signal.
        for (int i = 1; i < selector->count(); ++i) {
            selector->setCurrentIndex(i);
            emit selector->activated(i);
            checkNothingClipped(column, selector->currentText());
        }
        QVERIFY(w.host.messages.empty());
    }
};

static RegisterTest<WindowStartTest> registered;

}  // namespace quill::test

#include "window_start_test.moc"
