// What the user changes reaches the controls: tabs show their one page, the style list
// shows its style's controls, and bars, lock boxes and fields update their partners.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "window/MultiRowTabs.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

// The order follows the tab indices 0 to 5; tabShowsItsPage looks up its page by the tab number.
const char* const kPages[] = {"panelFunction", "panelColors", "panelStartEnd",
                              "panelPoints",   "panelSVG",    "panelPaths"};

// isHidden reads only the widget's own hidden flag, whereas isVisible also needs every ancestor
// and the window shown. A control on a page that is not current therefore still counts as shown.
bool shown(TestWindow& w, const char* name) {
    return !w.widget<QWidget>(name)->isHidden();
}

}  // namespace

class WindowTabsTest : public QObject {
    Q_OBJECT
private slots:
    // One row per tab, named after its title and carrying its index.
    void tabShowsItsPage_data() {
        QTest::addColumn<int>("tab");
        const char* const titles[] = {"Function", "Colors", "Values", "Points", "SVG", "Path"};
        for (int i = 0; i < 6; ++i) QTest::newRow(titles[i]) << i;
    }
    void tabShowsItsPage() {
        QFETCH(int, tab);
        TestWindow w;
        auto* tabs = w.widget<MultiRowTabs>("TabControl1");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        QCOMPARE(w.panel().list("TabControl1").itemIndex(), tab);
        QCOMPARE(tabs->currentIndex(), tab);
        // Exactly one page is visible, the clicked one, and it fills the tab control's client
        // rectangle.
        for (int i = 0; i < 6; ++i) QCOMPARE(w.widget<QWidget>(kPages[i])->isVisible(), i == tab);
        QCOMPARE(w.widget<QWidget>(kPages[tab])->geometry(), tabs->clientRect());
    }

    // Each row gives a style index, whether both ellipse lists show, whether the Lissajous delta
    // bar and its label show, and that bar's maximum: 20 for Line and Ellipses, 8 for Lissajous.
    void styleShowsItsControls_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("ellipseLists");
        QTest::addColumn<bool>("delta");
        QTest::addColumn<int>("deltaMax");
        QTest::newRow("Line") << 2 << false << false << 20;
        QTest::newRow("Ellipses") << 4 << true << false << 20;
        QTest::newRow("Lissajous") << 5 << true << true << 8;
    }
    void styleShowsItsControls() {
        QFETCH(int, style);
        QFETCH(bool, ellipseLists);
        QFETCH(bool, delta);
        QFETCH(int, deltaMax);
        TestWindow w;
        auto* styles = w.widget<QComboBox>("comboStyleSelector");
        styles->setCurrentIndex(style);
        // setCurrentIndex does not emit activated, so the user's choice is emitted by hand to run
        // the window's handler.
        emit styles->activated(style);
        QCOMPARE(w.panel().list("comboStyleSelector").itemIndex(), style);
        QCOMPARE(shown(w, "comboEllipseWidth"), ellipseLists);
        QCOMPARE(shown(w, "comboEllipseHeight"), ellipseLists);
        QCOMPARE(shown(w, "tbLissaDelta"), delta);
        QCOMPARE(shown(w, "labelLissaDelta"), delta);
        QCOMPARE(w.widget<QSlider>("tbLissaDelta")->maximum(), deltaMax);
        // The rock bars show under all three styles.
        QVERIFY(shown(w, "tbRocks") && shown(w, "tbRockerAmountStart"));
        QVERIFY(w.host.messages.empty());
    }

    void barsAndLocksReachTheirPartners() {
        TestWindow w;
        w.widget<QSlider>("tbSteps")->setValue(20);
        QCOMPARE(w.panel().trackBar("tbSteps").position(), 20);
        QCOMPARE(w.widget<QLabel>("labelSteps")->text(), QStringLiteral("20"));

        auto* lock = w.widget<QCheckBox>("cbRadius");
        QTest::mouseClick(lock, Qt::LeftButton, {}, lock->rect().center());
        QVERIFY(w.panel().checkBox("cbRadius").checked());
        // Checking the lock copies the start radius onto the end bar. Moving the start afterwards
        // drags the end along, and the label shows the value over 100 to two places, so 120 reads
        // 1.20.
        QCOMPARE(w.widget<QSlider>("tbEndRadius")->value(), 50);
        w.widget<QSlider>("tbStartRadius")->setValue(120);
        QCOMPARE(w.widget<QSlider>("tbEndRadius")->value(), 120);
        QCOMPARE(w.widget<QLabel>("labelEndRadius")->text(), QStringLiteral("1.20"));

        // The start colour's swatch follows its bars.
        w.widget<QSlider>("tbStartMaxGreen")->setValue(255);
        QCOMPARE(w.widget<QLabel>("labelStartColorSwatch")->palette().color(QPalette::Window),
                 QColor(255, 255, 0));
    }

    // Typing into the path selector counts when the typing is done: a text that is no entry
    // hides the four panels and says so once; an entry's name picks its panel.
    void typedPathSelection_data() {
        // Each row gives the typed text, the path panel expected to show (empty for none), and how
        // many messages the host should get.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("messages");
        QTest::newRow("Circle") << QStringLiteral("Circle") << QStringLiteral("panelPathCircle") << 0;
        QTest::newRow("Lissajous") << QStringLiteral("Lissajous") << QStringLiteral("panelPathLissajous")
                                   << 0;
        QTest::newRow("no entry") << QStringLiteral("Spiral") << QString() << 1;
    }
    void typedPathSelection() {
        QFETCH(QString, typed);
        QFETCH(QString, panel);
        QFETCH(int, messages);
        TestWindow w;
        auto* selector = w.widget<QComboBox>("comboPathSelecter");
        // Selecting all first makes the typed text replace the entry already in the field.
        selector->lineEdit()->selectAll();
        QTest::keyClicks(selector->lineEdit(), typed);
        QCOMPARE(static_cast<int>(w.host.messages.size()), 0);  // nothing while typing
        // Return ends the typing; only now may the choice take effect.
        QTest::keyClick(selector->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.panel().list("comboPathSelecter").text(), typed.toStdString());
        // Exactly the panel named by the row shows. For the text that is no entry, panel is empty,
        // so all four must be hidden.
        for (const char* name :
             {"panelPathHypotrochoid", "panelPathCircle", "panelPathLissajous", "panelPathEpitrochoid"})
            QCOMPARE(shown(w, name), panel == QLatin1String(name));
        QCOMPARE(static_cast<int>(w.host.messages.size()), messages);
        for (const std::string& m : w.host.messages) QCOMPARE(m, std::string("Error with path selection."));
    }
};

static RegisterTest<WindowTabsTest> registered;

}  // namespace quill::test

#include "window_tabs_test.moc"
