// Help on top of the controls: a tooltip on every control, the swatches' colour dialog and
// the red frame on a number field that is not a number.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "window/FieldMarks.h"
#include "window/UndoWiring.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

// Chooses the tab on the list, then runs the studio's tab-change handler so the studio follows the
// choice.
void showTab(TestWindow& w, int tab) {
    w.panel().list("TabControl1").choose(tab);
    w.form.studio().TabControl1Change();
}

}  // namespace

class WindowControlHelpTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlHasATooltip() {
        TestWindow w;
        // The controls without a caption first.
        for (const char* name :
             {"comboEllipseWidth", "comboEllipseHeight", "tbLissaDelta", "cbRadius", "cbIota", "cbBumps",
              "cbDepth", "tbStartMaxRed", "tbEndMaxBlue", "labelStartColorSwatch", "labelEndColorSwatch",
              "rbPathStart", "rbRotateEnd"}) {
            // A missing widget makes the pointer null, and the failure message names it.
            auto* widget = w.form.findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(widget && !widget->toolTip().isEmpty(), name);
        }
        auto* column = w.form.findChild<QWidget*>(QStringLiteral("Panel3"));
        int checked = 0;
        // Every descendant of Panel3 is visited; only named controls, other than Qt's "qt_" parts
        // and TabControl1, must have a tooltip.
        for (QWidget* c : column->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractSlider*>(c) || qobject_cast<QAbstractButton*>(c) ||
                                 qobject_cast<QComboBox*>(c) || qobject_cast<QLineEdit*>(c);
            if (!control || c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")) ||
                c->objectName() == QLatin1String("TabControl1"))
                continue;
            QVERIFY2(!c->toolTip().isEmpty(), qPrintable(c->objectName()));
            ++checked;
        }
        // More than 80 controls must have been checked, so an almost empty search cannot pass.
        QVERIFY(checked > 80);
    }

    void swatchClickSetsTheThreeBars() {
        TestWindow w;
        showTab(w, 1);
        auto* swatch = w.widget<QLabel>("labelEndColorSwatch");
        QVERIFY(swatch->isVisible());
        const int red0 = w.panel().trackBar("tbEndMaxRed").position();
        const int green0 = w.panel().trackBar("tbEndMaxGreen").position();
        bool opened = false;
        // The swatch's colour dialog is modal and blocks the click. This timer runs inside it
        // after 50 ms, records whether it is the "swatchColorDialog" dialog, picks (10, 200, 30)
        // and accepts.
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            opened = dialog && dialog->objectName() == QLatin1String("swatchColorDialog");
            if (!dialog) return;
            dialog->setCurrentColor(QColor(10, 200, 30));
            dialog->accept();
        });
        QTest::mouseClick(swatch, Qt::LeftButton);
        QVERIFY(opened);
        // Each component of the chosen colour becomes the matching end bar's position, and the
        // label, slider and swatch colour follow.
        QCOMPARE(w.panel().trackBar("tbEndMaxRed").position(), 10);
        QCOMPARE(w.panel().trackBar("tbEndMaxGreen").position(), 200);
        QCOMPARE(w.panel().trackBar("tbEndMaxBlue").position(), 30);
        QCOMPARE(w.widget<QLabel>("labelEndMaxGreen")->text(), QStringLiteral("200"));
        QCOMPARE(w.widget<QSlider>("tbEndMaxBlue")->value(), 30);
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(10, 200, 30));
        // One step for the three bars.
        w.form.undoWiring().undo();
        QCOMPARE(w.panel().trackBar("tbEndMaxRed").position(), red0);
        QCOMPARE(w.panel().trackBar("tbEndMaxGreen").position(), green0);
    }

    void badNumberIsMarkedAsTyped() {
        TestWindow w;
        // Tab 3 holds eXstart; its invalid-property string is empty until bad text is typed.
        showTab(w, 3);
        auto* field = w.widget<QLineEdit>("eXstart");
        QVERIFY(field->property(FieldMarks::invalidProperty()).toString().isEmpty());
        field->setFocus();
        field->selectAll();
        // Typing "1,5" marks the field as the text is typed: the reason mentions the decimal
        // point, the tooltip starts with it and a border style is set.
        QTest::keyClicks(field, QStringLiteral("1,5"));
        const QString why = field->property(FieldMarks::invalidProperty()).toString();
        QVERIFY(why.contains(QLatin1String("decimal point")));
        QVERIFY(field->toolTip().startsWith(why));
        QVERIFY(field->styleSheet().contains(QLatin1String("border")));
        // The run still refuses with the rules' own message, and the field's tab comes up.
        showTab(w, 0);
        // Clicking the run button gives exactly one message quoting '1,5', and switches the panel
        // to tab 3.
        QTest::mouseClick(w.widget<QAbstractButton>("btnByParameters"), Qt::LeftButton);
        QCOMPARE(w.host.messages.size(), std::size_t(1));
        QVERIFY(w.host.messages[0].find("'1,5'") != std::string::npos);
        QCOMPARE(w.panel().list("TabControl1").itemIndex(), 3);
        QVERIFY(field->isVisible());

        // Retyping a valid number clears the mark and the style sheet.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("1.5"));
        QVERIFY(field->property(FieldMarks::invalidProperty()).toString().isEmpty());
        QVERIFY(field->styleSheet().isEmpty());
        // A text set by the program (a loaded recipe) is marked too.
        w.panel().edit("editPathCircleRadius").setText("one");
        // Text set through the panel, not typed, must be marked as well.
        QVERIFY(!w.widget<QLineEdit>("editPathCircleRadius")
                     ->property(FieldMarks::invalidProperty())
                     .toString()
                     .isEmpty());
    }
};

static RegisterTest<WindowControlHelpTest> registered;

}  // namespace quill::test

#include "window_control_help_test.moc"
