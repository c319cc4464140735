// What helps the user on top of the controls: tooltips, the swatches' colour dialog, the
// red frame on a number field, the overlay over the picture and undo/redo.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "geometry/Curve.h"
#include "window/FieldMarks.h"
#include "window/ImageView.h"
#include "window/OverlaySwitch.h"
#include "window/PathOverlay.h"
#include "window/TestRegistry.h"
#include "window/TestWindow.h"
#include "window/UndoWiring.h"

namespace quill::test {
namespace {

// Moves the real cursor to the point, then delivers one mouse event straight to the view. The
// event carries local and global positions: button is the button that changed and held is every
// button still down afterwards.
void mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QCursor::setPos(view->mapToGlobal(at));
    QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// Clicks 6 pixels in from the radio button's left edge, at half its height, rather than at its
// centre.
void tick(TestWindow& w, const char* radio) {
    auto* r = w.widget<QRadioButton>(radio);
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
}

// After choosing the tab on the list, calls the studio's tab-change handler directly so the studio
// acts on the new tab.
void showTab(TestWindow& w, int tab) {
    w.panel().list("TabControl1").choose(tab);
    w.form.studio().TabControl1Change();
}

}  // namespace

class WindowAidsTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlHasATooltip() {
        TestWindow w;
        // The controls without a caption first.
        for (const char* name :
             {"comboEllipseWidth", "comboEllipseHeight", "tbLissaDelta", "cbRadius", "cbIota", "cbBumps",
              "cbDepth", "tbStartMaxRed", "tbEndMaxBlue", "labelStartColorSwatch", "labelEndColorSwatch",
              "rbPathStart", "rbRotateEnd"}) {
            // If a name is not found, the widget is null; the name then appears as the failure
            // message.
            auto* widget = w.form.findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(widget && !widget->toolTip().isEmpty(), name);
        }
        auto* column = w.form.findChild<QWidget*>(QStringLiteral("Panel3"));
        int checked = 0;
        for (QWidget* c : column->findChildren<QWidget*>()) {
            // Only sliders, buttons, combo boxes and line edits count; labels and plain containers
            // are not checked.
            const bool control = qobject_cast<QAbstractSlider*>(c) || qobject_cast<QAbstractButton*>(c) ||
                                 qobject_cast<QComboBox*>(c) || qobject_cast<QLineEdit*>(c);
            // Unnamed widgets, Qt's own "qt_" children and TabControl1 itself are skipped.
            if (!control || c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")) ||
                c->objectName() == QLatin1String("TabControl1"))
                continue;
            QVERIFY2(!c->toolTip().isEmpty(), qPrintable(c->objectName()));
            ++checked;
        }
        // Requiring more than 80 checked controls catches a search that finds almost nothing, for
        // example when the wrong panel is searched.
        QVERIFY(checked > 80);
    }

    void swatchClickSetsTheThreeBars() {
        TestWindow w;
        // The end colour swatch is on tab 1, and the click needs it visible.
        showTab(w, 1);
        auto* swatch = w.widget<QLabel>("labelEndColorSwatch");
        QVERIFY(swatch->isVisible());
        // The starting red and green positions are kept to check that one undo restores both.
        const int red0 = w.panel().trackBar("tbEndMaxRed").position();
        const int green0 = w.panel().trackBar("tbEndMaxGreen").position();
        bool opened = false;
        // The dialog is modal, so the mouse click below does not return until it closes. This
        // timer fires inside the dialog's loop 50 ms later, sets a colour and accepts.
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            // The flag is set only if the modal widget is a colour dialog named
            // "swatchColorDialog".
            opened = dialog && dialog->objectName() == QLatin1String("swatchColorDialog");
            if (!dialog) return;
            dialog->setCurrentColor(QColor(10, 200, 30));
            dialog->accept();
        });
        QTest::mouseClick(swatch, Qt::LeftButton);
        QVERIFY(opened);
        // The chosen colour (10, 200, 30) lands unchanged on the three end bars. Their value
        // label, the slider and the swatch's window colour all follow.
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
        // The eXstart field is on tab 3.
        showTab(w, 3);
        auto* field = w.widget<QLineEdit>("eXstart");
        // An empty invalid-property string means the field is not marked.
        QVERIFY(field->property(FieldMarks::invalidProperty()).toString().isEmpty());
        field->setFocus();
        field->selectAll();
        // The field is marked as the comma is typed, not only when the run starts.
        QTest::keyClicks(field, QStringLiteral("1,5"));
        const QString why = field->property(FieldMarks::invalidProperty()).toString();
        QVERIFY(why.contains(QLatin1String("decimal point")));
        // The tooltip starts with the same reason text that the property holds.
        QVERIFY(field->toolTip().startsWith(why));
        QVERIFY(field->styleSheet().contains(QLatin1String("border")));
        // The run still refuses with the rules' own message, and the field's tab comes up.
        showTab(w, 0);
        // The run is started from tab 0 so the test can see it switch back to the field's tab.
        QTest::mouseClick(w.widget<QAbstractButton>("btnByParameters"), Qt::LeftButton);
        // Exactly one message is reported, and it quotes the bad text.
        QCOMPARE(w.host.messages.size(), std::size_t(1));
        QVERIFY(w.host.messages[0].find("'1,5'") != std::string::npos);
        QCOMPARE(w.panel().list("TabControl1").itemIndex(), 3);
        QVERIFY(field->isVisible());

        // Typing a valid number clears both the property and the style sheet that held the frame.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("1.5"));
        QVERIFY(field->property(FieldMarks::invalidProperty()).toString().isEmpty());
        QVERIFY(field->styleSheet().isEmpty());
        // A text set by the program (a loaded recipe) is marked too.
        w.panel().edit("editPathCircleRadius").setText("one");
        QVERIFY(!w.widget<QLineEdit>("editPathCircleRadius")
                     ->property(FieldMarks::invalidProperty())
                     .toString()
                     .isEmpty());
    }

    // The overlay may change what the screen shows, but never the canvas pixels or the image the
    // view holds.
    void overlayNeverTouchesThePicture() {
        TestWindow w;
        Studio& s = w.form.studio();
        w.panel().trackBar("tbSteps").setPosition(5);
        // A 5-step run, then a circle path, gives the overlay something to draw over a real
        // picture.
        s.guarded([&] { s.DrawOrStop(); });
        s.guarded([&] { s.btnPathMakeCircleClick(); });
        // The canvas pixels are copied so they can be compared byte for byte after the overlay is
        // turned on.
        const std::vector<std::uint8_t> before = s.canvas().bitmap.pixels;
        // Pending paints run before the grab, so screenOff shows the current view without the
        // overlay.
        QApplication::processEvents();
        // The grab paints whatever the view still had to show.
        const QImage screenOff = w.form.grab(QRect(0, 0, 600, 600)).toImage();
        // A copy of the view's shown image is taken before the overlay changes anything.
        const QImage shownBefore = w.form.image()->shownImage().copy();

        w.form.overlaySwitch().overlay()->setShowPath(true);
        QApplication::processEvents();
        const QImage screenOn = w.form.grab(QRect(0, 0, 600, 600)).toImage();
        QVERIFY(screenOn != screenOff);               // the overlay shows on screen...
        QVERIFY(s.canvas().bitmap.pixels == before);  // ...and never in the picture
        QVERIFY(w.form.image()->shownImage() == shownBefore);
    }

    // On a picture that is not square the marks sit where a run draws each plane point, and
    // the status line says once why right clicks land away from them.
    void overlayMarksWhereTheRunDraws() {
        TestWindow w;
        Studio& s = w.form.studio();
        // This finds the index of "1200" in the width list; if "1200" were missing, the index
        // would be the list size and the width check below would fail.
        const auto& widths = w.panel().list("cbImageWidth").items();
        w.panel()
            .list("cbImageWidth")
            .choose(int(std::find(widths.begin(), widths.end(), "1200") - widths.begin()));
        // Clear applies the chosen width to the canvas.
        QVERIFY(s.guarded([&] { s.btnClearClick(); }));
        QCOMPARE(s.canvas().width(), 1200);
        PathOverlay* overlay = w.form.overlaySwitch().overlay();
        // The visible plane, x from -4 to 4 and y from -2 to 2, is the picture's 600 x 300 in the view.
        const std::pair<QPointF, QPointF> corners[] = {
            {{-4, 2}, {0, 0}}, {{4, -2}, {600, 300}}, {{0, 0}, {300, 150}}, {{3, -1}, {525, 225}}};
        // The worked scale is 75 pixels per unit on both axes: 600/8 horizontally and 300/4
        // vertically, with y flipped. For (3, -1) that gives x = (3+4)·75 = 525 and y = (2+1)·75 =
        // 225.
        for (const auto& [plane, view] : corners) {
            const QPointF at = overlay->toView(plane.x(), plane.y());
            // The tolerance of 1e-9 allows only rounding error.
            QVERIFY2(std::abs(at.x() - view.x()) < 1e-9 && std::abs(at.y() - view.y()) < 1e-9,
                     qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
        }
        // Setting the start and end fields of both path and rotation to (3, -1) puts every mark at
        // view point (525, 225).
        for (const char* f : {"eXstart", "eXend", "editRotateXStart", "editRotateXEnd"})
            w.panel().edit(f).setText("3");
        for (const char* f : {"eYstart", "eYend", "editRotateYStart", "editRotateYEnd"})
            w.panel().edit(f).setText("-1");
        // A known caption lets the test see whether the overlay writes its explanation.
        w.panel().label("StatusBar1").setCaption("before");
        w.form.overlaySwitch().setShowPath(true);
        // Events are processed twice before the grab, letting work queued while handling the first
        // round run too.
        QApplication::processEvents();
        QApplication::processEvents();
        // The grab starts at the client area's top, so its pixel coordinates match the view
        // coordinates used above.
        const QImage shot = w.form.grab(QRect(0, w.form.clientArea()->y(), 600, 600)).toImage();
        bool marked = false;
        // The search covers a 21 x 21 box centred on (525, 225) for a bluish pixel: blue above 150
        // and red below 100.
        for (int x = 515; x <= 535 && !marked; ++x)
            for (int y = 215; y <= 235 && !marked; ++y) {
                const QColor c = shot.pixelColor(x, y);
                marked = c.blue() > 150 && c.red() < 100;
            }
        QVERIFY(marked);
        const QString said = w.widget<QStatusBar>("StatusBar1")->toolTip();
        // The explanation names the picture's real size, 1200 × 600.
        QVERIFY2(said.contains(QStringLiteral("on this 1200 \u00d7 600 picture")), qPrintable(said));
        // Once: the overlay painted again leaves a later message alone.
        w.panel().label("StatusBar1").setCaption("later");
        overlay->update();
        QApplication::processEvents();
        QApplication::processEvents();
        // After a repaint, the status tooltip still holds "later", so the explanation was not
        // written a second time.
        QCOMPARE(w.widget<QStatusBar>("StatusBar1")->toolTip(), QStringLiteral("later"));
    }

    // Labels of marks on one spot, anywhere on the view, neither cover one another nor leave it.
    void coincidingLabelsStayReadable() {
        // The area is a 600 x 600 view, and each label is 46 x 13 pixels.
        const QRectF area(0, 0, 600, 600);
        const QSizeF size(46, 13);
        // The spots are the centre, two opposite corners and two points near the edges, where
        // labels must be pushed inward.
        for (const QPointF at :
             {QPointF(300, 300), QPointF(0, 0), QPointF(599, 599), QPointF(599, 2), QPointF(4, 596)}) {
            // Four marks on exactly the same point force every label to be moved away from the
            // others.
            const std::vector<QPointF> marks(4, at);
            const std::vector<QRectF> boxes =
                PathOverlay::placeLabels(marks, std::vector<QSizeF>(4, size), area);
            QCOMPARE(boxes.size(), std::size_t(4));
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                // Each box must lie inside the area, keep the given size and not overlap any
                // earlier box.
                QVERIFY(area.contains(boxes[i]));
                QCOMPARE(boxes[i].size(), size);
                for (std::size_t j = 0; j < i; ++j) QVERIFY(!boxes[i].intersects(boxes[j]));
            }
        }
    }

    void strokeShowsWhileDrawnAndEndpointsFlash() {
        TestWindow w;
        showTab(w, 3);
        PathOverlay* overlay = w.form.overlaySwitch().overlay();
        // The path overlay is off, yet the stroke must still show while it is being drawn.
        QVERIFY(!overlay->showPath());
        tick(w, "rbSetBezier");
        QWidget* view = w.form.image();
        mouse(view, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
        // Moves at x = 100, 140, …, 300 with y = 100 + x/2 trace the points (100, 150) to (300,
        // 250); the release happens at the last of them.
        for (int x = 100; x <= 300; x += 40)
            mouse(view, QEvent::MouseMove, {x, 100 + x / 2}, Qt::NoButton, Qt::RightButton);
        QVERIFY(overlay->strokeShown());
        // The grab is taken before release, while the raw stroke is still on screen.
        const QImage drawing = w.form.grab(QRect(0, 0, 600, 600)).toImage();
        mouse(view, QEvent::MouseButtonRelease, {300, 250}, Qt::RightButton, Qt::NoButton);
        QApplication::processEvents();
        // On release, the raw stroke gives way to the smoothed curve.
        QVERIFY(!overlay->strokeShown());
        QVERIFY(overlay->smoothedShown());
        // The stroke was on screen in its own colour.
        bool orange = false;
        // The search box, x 100–300 and y 140–260, covers every moved point.
        for (int x = 100; x <= 300 && !orange; ++x)
            for (int y = 140; y <= 260 && !orange; ++y) {
                const QColor c = drawing.pixelColor(x, y);
                orange = c.red() > 220 && c.green() > 80 && c.green() < 160 && c.blue() < 90;
            }
        QVERIFY(orange);
        // One undo step gives back the path before the stroke (none).
        w.form.undoWiring().undo();
        // A single undo removes the whole stroke, leaving a path of length 0.
        QCOMPARE(w.form.studio().CurrentPath().GetLength(), 0);

        // In path mode, a press and release at the same spot sets the start point and makes the
        // overlay flash.
        tick(w, "rbSetPath");
        mouse(view, QEvent::MouseButtonPress, {450, 150}, Qt::RightButton, Qt::RightButton);
        mouse(view, QEvent::MouseButtonRelease, {450, 150}, Qt::RightButton, Qt::NoButton);
        QApplication::processEvents();
        QVERIFY(overlay->flashing());
        // The clicked point is written to eXstart with three decimals; one undo gives back the
        // field's earlier text, "-2".
        QCOMPARE(w.panel().edit("eXstart").text(), std::string("1.000"));
        w.form.undoWiring().undo();
        QCOMPARE(w.panel().edit("eXstart").text(), std::string("-2"));
    }

    void undoRedoOverWidgets() {
        TestWindow w;
        showTab(w, 2);
        auto* start = w.widget<QSlider>("tbStartRadius");
        auto* end = w.widget<QSlider>("tbEndRadius");
        const int start0 = start->value(), end0 = end->value();
        // A drag is one step.
        start->setSliderDown(true);
        for (int v : {60, 70, 90}) start->setValue(v);
        start->setSliderDown(false);
        // The label shows the value divided by 100 with two decimals: 90 gives "0.90", and the
        // start value gives "0.50".
        QCOMPARE(w.widget<QLabel>("labelStartRadius")->text(), QStringLiteral("0.90"));
        // The lock box copies start onto end; then the pair moves together.
        auto* lock = w.widget<QAbstractButton>("cbRadius");
        // The lock box is clicked at its centre; ticking it copies start's 90 onto end.
        QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(lock->width() / 2, lock->height() / 2));
        QCOMPARE(end->value(), 90);
        start->setValue(120);
        QCOMPARE(end->value(), 120);
        // A list choice.
        showTab(w, 1);
        auto* step = w.widget<QComboBox>("cbStepColorMultiplier");
        // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's
        // choice would emit it.
        step->setCurrentIndex(9);
        emit step->activated(9);
        QCOMPARE(w.panel().stepColorMultiplier, 9);

        UndoWiring& undo = w.form.undoWiring();
        // Undo walks back in reverse order: the list choice, then the locked move, then the lock,
        // then the drag.
        undo.undo();
        QCOMPARE(w.panel().stepColorMultiplier, 1);
        QCOMPARE(step->currentIndex(), 1);
        undo.undo();
        // Undoing the locked move leaves both sliders at 90, where the lock had put them.
        QCOMPARE(start->value(), 90);
        QCOMPARE(end->value(), 90);
        undo.undo();
        // Undoing the lock unticks it and returns end to its value from before the copy.
        QVERIFY(!w.widget<QAbstractButton>("cbRadius")->isChecked());
        QCOMPARE(end->value(), end0);
        undo.undo();
        QCOMPARE(start->value(), start0);
        QCOMPARE(w.widget<QLabel>("labelStartRadius")->text(), QStringLiteral("0.50"));
        // After four undos the stack is empty, so the drag and the three other changes were
        // exactly four steps.
        QVERIFY(!undo.undoStack().canUndo());

        // Two redos bring back the drag and the lock, with end again copied to 90.
        undo.redo();
        undo.redo();
        QCOMPARE(start->value(), 90);
        QCOMPARE(end->value(), 90);
        QVERIFY(w.widget<QAbstractButton>("cbRadius")->isChecked());
    }
};

static RegisterTest<WindowAidsTest> registered;

}  // namespace quill::test

#include "window_aids_test.moc"
