// Draw runs from the window: the caption and the progress bar, the picture, clicks that
// arrive while a run lets events through, saving, and failures that return to Idle.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "engine/Canvas.h"
#include "window/ImageView.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

const QString kSaved = QStringLiteral("quillora20240305_14_07_09__042");

int nonWhitePixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

// The canvas bitmap as an image, pixel for pixel: at the default 600 x 600 the view shows
// exactly this.
QImage bitmapAsImage(const Bitmap& bitmap) {
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            const std::uint8_t* p = bitmap.row(y) + 3 * x;
            image.setPixel(x, y, qRgb(p[2], p[1], p[0]));
        }
    return image;
}

class PaintCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

}  // namespace

class WindowRunTest : public QObject {
    Q_OBJECT
private slots:
    void drawRunsAndReturnsToIdle_data() {
        QTest::addColumn<QString>("starter");
        QTest::newRow("Draw button") << QStringLiteral("btnByParameters");
        QTest::newRow("left click on the picture") << QStringLiteral("Image1");
    }
    void drawRunsAndReturnsToIdle() {
        QFETCH(QString, starter);
        TestWindow w;
        auto* draw = w.widget<QPushButton>("btnByParameters");
        PaintCounter paints;
        w.form.image()->installEventFilter(&paints);
        QStringList captions;
        int progressSeen = 0;
        w.host.duringEvents = [&](int) {
            captions << draw->text();
            progressSeen = std::max(progressSeen, w.widget<QProgressBar>("pbSteps")->value());
        };
        QElapsedTimer clock;
        clock.start();
        click(w.form.findChild<QWidget*>(starter));
        const qint64 elapsedMs = clock.elapsed();
        QVERIFY(w.host.passes > 1);
        QVERIFY(captions.size() == w.host.passes &&
                captions.count(QStringLiteral("Stop")) == captions.size());
        QVERIFY(progressSeen > 0);
        // "Draw each step?" is ticked: at most one paint per pass of pending events, and
        // about one per frame of the screen (the window's own repaints of the button add a
        // few).
        const double hz = w.form.image()->screen() ? w.form.image()->screen()->refreshRate() : 60.0;
        const qint64 frames =
            static_cast<qint64>(static_cast<double>(elapsedMs) * (hz > 1 ? hz : 60.0) / 1000.0);
        QVERIFY2(paints.count >= 1 && paints.count <= w.host.passes + 1 && paints.count <= frames * 3 / 2 + 6,
                 qPrintable(QString("%1 paints in %2 passes, %3 ms")
                                .arg(paints.count)
                                .arg(w.host.passes)
                                .arg(elapsedMs)));
        QCOMPARE(draw->text(), QStringLiteral("Draw"));
        QCOMPARE(w.widget<QProgressBar>("pbSteps")->value(), 0);
        const QImage shown = w.form.image()->grab().toImage();
        QVERIFY(nonWhitePixels(shown) > 100);
        QCOMPARE(shown, bitmapAsImage(w.form.studio().canvas().bitmap));
        QVERIFY(w.host.messages.empty());
    }

    // A click that arrives while the run lets events through: a second "Draw" stops the
    // run; "Clear" and "Save" do their work and the run goes on to its end.
    void clicksDuringARun_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("stops");
        QTest::addColumn<QString>("status");
        QTest::newRow("second click on Draw") << QStringLiteral("btnByParameters") << true << QString();
        QTest::newRow("Clear") << QStringLiteral("btnClear") << false << QString();
        QTest::newRow("Save") << QStringLiteral("buttonSaveImage") << false
                              << kSaved + QStringLiteral(".svg, ");
    }
    void clicksDuringARun() {
        QFETCH(QString, button);
        QFETCH(bool, stops);
        QFETCH(QString, status);
        TestWindow w;
        auto* target = w.form.findChild<QWidget*>(button);
        w.host.duringEvents = [&](int pass) {
            if (pass == 3) QTimer::singleShot(0, target, [target] { click(target); });
        };
        click(w.widget<QPushButton>("btnByParameters"));
        constexpr int kFullRun = 3 * 50 - 2;
        QCOMPARE(w.host.passes <= 4, stops);
        QCOMPARE(w.host.passes >= kFullRun, !stops);
        QCOMPARE(w.widget<QPushButton>("btnByParameters")->text(), QStringLiteral("Draw"));
        QCOMPARE(w.widget<QProgressBar>("pbSteps")->value(), 0);
        const QString said = w.widget<QStatusBar>("StatusBar1")->toolTip();
        if (status.isEmpty())
            QCOMPARE(said, status);
        else
            QVERIFY2(said.startsWith(QStringLiteral("Saved /")) && said.contains(status), qPrintable(said));
        QVERIFY(w.host.messages.empty());
    }

    // Closing the window ends the program: a run in progress stops after its step instead
    // of drawing on unseen.
    void closingStopsARun() {
        TestWindow w;
        w.host.duringEvents = [&](int pass) {
            if (pass == 3) QTimer::singleShot(0, &w.form, [&] { w.form.close(); });
        };
        click(w.widget<QPushButton>("btnByParameters"));
        QVERIFY(w.host.passes <= 4);
        QVERIFY(!w.form.isVisible());
        QVERIFY(!w.form.studio().runState().running);
    }

    void saveWritesTheSetAndSaysSo() {
        TestWindow w;
        click(w.widget<QPushButton>("btnPathMakeCircle"));
        QCOMPARE(w.widget<QStatusBar>("StatusBar1")->toolTip(), QStringLiteral("Made new circle path"));
        click(w.widget<QPushButton>("btnByParameters"));
        click(w.widget<QPushButton>("buttonSaveImage"));
        QCOMPARE(w.widget<QStatusBar>("StatusBar1")->toolTip(),
                 QStringLiteral("Saved ") + w.file(kSaved + ".svg") + ", " + w.file(kSaved + ".curve") +
                     ", " + w.file(kSaved + ".ini"));
        for (const char* extension : {".svg", ".curve", ".ini"})
            QVERIFY2(QFileInfo(w.file(kSaved + extension)).size() > 0, extension);
        QVERIFY(w.host.messages.empty());
    }

    // A field that is not a number fails the run before its first step: the message is
    // shown, the window is Idle again, and the next run works.
    void failureReturnsToIdle() {
        TestWindow w;
        auto* field = w.widget<QLineEdit>("eXstart");
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("abc"));
        QCOMPARE(w.panel().edit("eXstart").text(), std::string("abc"));
        click(w.widget<QPushButton>("btnByParameters"));
        QCOMPARE(w.host.messages.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(w.host.messages.front()).contains(QStringLiteral("'abc'")));
        QCOMPARE(w.widget<QPushButton>("btnByParameters")->text(), QStringLiteral("Draw"));
        QCOMPARE(w.widget<QProgressBar>("pbSteps")->value(), 0);
        QVERIFY(!w.form.studio().runState().running);

        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("-2"));
        click(w.widget<QPushButton>("btnByParameters"));
        QCOMPARE(w.host.messages.size(), std::size_t{1});
        QVERIFY(nonWhitePixels(w.form.image()->grab().toImage()) > 100);
    }
};

static RegisterTest<WindowRunTest> registered;

}  // namespace quill::test

#include "window_run_test.moc"
