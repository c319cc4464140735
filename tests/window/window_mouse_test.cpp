// The right mouse button on the picture: endpoint clicks that alternate A and B, and a
// freehand stroke that records a point only past the "Bezier smoothing" distance.
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

#include "geometry/Curve.h"
#include "window/ImageView.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

// The handlers read the pointer where it is, so it is put there before each event.
void mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QCursor::setPos(view->mapToGlobal(at));
    // The event carries the local point and its screen position; sendEvent delivers it at once, so
    // the handler has finished when this returns.
    QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// The press reports the right button both as the cause and as held; the release reports nothing
// held.
void rightClick(QWidget* view, QPoint at) {
    mouse(view, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
}

}  // namespace

class WindowMouseTest : public QObject {
    Q_OBJECT
private slots:
    void rightClicksSetEndpoints_data() {
        QTest::addColumn<QString>("mode");
        // Each row gives, per mode, the four fields A and B write to and the two radios that show
        // which end the next click sets.
        QTest::addColumn<QStringList>("fields");   // A x, A y, B x, B y
        QTest::addColumn<QStringList>("pickers");  // A, B
        QTest::newRow("path endpoints")
            << QStringLiteral("rbSetPath") << QStringList{"eXstart", "eYstart", "eXend", "eYend"}
            << QStringList{"rbPathStart", "rbPathEnd"};
        QTest::newRow("rotation endpoints")
            << QStringLiteral("rbSetRotation")
            << QStringList{"editRotateXStart", "editRotateYStart", "editRotateXEnd", "editRotateYEnd"}
            << QStringList{"rbRotateStart", "rbRotateEnd"};
    }
    void rightClicksSetEndpoints() {
        QFETCH(QString, mode);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, pickers);
        TestWindow w;
        auto* modeButton = w.form.findChild<QRadioButton*>(mode);
        // The click lands near the left edge at mid-height, on the radio's indicator.
        QTest::mouseClick(modeButton, Qt::LeftButton, {}, QPoint(6, modeButton->height() / 2));
        QVERIFY(modeButton->isChecked());
        auto text = [&](int i) { return w.form.findChild<QLineEdit*>(fields[i])->text(); };
        auto picked = [&](int i) { return w.form.findChild<QRadioButton*>(pickers[i])->isChecked(); };

        // The view corner maps to the plane point (-2, 2), and the picker then moves on to B.
        rightClick(w.form.image(), QPoint(0, 0));
        QCOMPARE(text(0), QStringLiteral("-2.000"));
        QCOMPARE(text(1), QStringLiteral("2.000"));
        QVERIFY(!picked(0) && picked(1));

        // The centre maps to (0, 0), so the scale is 150 pixels per unit with y pointing up. This
        // second click fills B, hands the picker back to A and leaves A alone.
        rightClick(w.form.image(), QPoint(300, 300));
        QCOMPARE(text(2), QStringLiteral("0.000"));
        QCOMPARE(text(3), QStringLiteral("0.000"));
        QVERIFY(picked(0) && !picked(1));
        QCOMPARE(text(0), QStringLiteral("-2.000"));
    }

    void strokeRecordsPastTheSmoothingDistance() {
        TestWindow w;
        auto* bezier = w.widget<QRadioButton>("rbSetBezier");
        QTest::mouseClick(bezier, Qt::LeftButton, {}, QPoint(6, bezier->height() / 2));
        QVERIFY(w.panel().radio("rbSetBezier").checked());
        // With 30 as the smoothing distance, a point is recorded only when the pointer is more
        // than 30 pixels from the last recorded point.
        QCOMPARE(w.panel().trackBar("tbBezierMouse").position(), 30);
        QWidget* view = w.form.image();
        const kCurve& path = w.form.studio().CurrentPath();

        mouse(view, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
        QCOMPARE(path.GetLength(), 0);
        const struct {
            QPoint at;
            int points;
        } moves[] = {{{100, 100}, 1}, {{130, 100}, 1}, {{131, 100}, 2}, {{131, 130}, 2}, {{131, 161}, 3}};
        for (const auto& m : moves) {
            mouse(view, QEvent::MouseMove, m.at, Qt::NoButton, Qt::RightButton);
            QCOMPARE(path.GetLength(), m.points);
        }
        mouse(view, QEvent::MouseButtonRelease, {131, 161}, Qt::RightButton, Qt::NoButton);
        // The release ends the stroke and keeps the three points, with no message shown.
        QVERIFY(!w.form.studio().StrokeMoved());
        QCOMPARE(path.GetLength(), 3);
        QVERIFY(w.host.messages.empty());
    }
};

// File-static object of RegisterTest for this class, constructed before main runs.
static RegisterTest<WindowMouseTest> registered;

}  // namespace quill::test

#include "window_mouse_test.moc"
