// View > Live and Picture > Randomise in the window: changes redraw on white with the latest
// values, typing counts when committed, a change during a run replaces it, the frame batch
// holds Live, values are saved when Live goes off, and Randomise is one undo step.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "engine/Canvas.h"
#include "output/Recipe.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"
#include "window/LiveDrawing.h"
#include "window/MainActions.h"
#include "window/UndoWiring.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

// Until no live run waits or draws.
bool settle(TestWindow& w) {
    LiveDrawing& live = w.form.liveDrawing();
    return QTest::qWaitFor([&] { return !live.busy() && !w.form.studio().runState().running; }, 10000);
}

// The picture Draw makes of the window's recipe in a fresh studio, on white.
std::vector<std::uint8_t> drawnByRecipe(Studio& shown) {
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    studio.applyRecipe(shown.pictureRecipe());
    studio.guarded([&] { studio.DrawOrStop(); });
    return studio.canvas().bitmap.pixels;
}

QString settingsText(TestWindow& w) {
    QFile f(QString::fromStdString(w.form.studio().settingsPath()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void commitField(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace

class WindowLiveTest : public QObject {
    Q_OBJECT
private slots:
    void followsEveryChangeItReads() {
        TestWindow w;
        Studio& studio = w.form.studio();
        LiveDrawing& live = w.form.liveDrawing();
        studio.panel().trackBar(tbPercentToComplete).setPosition(100);
        w.form.mainActions().live->trigger();
        QVERIFY(live.isOn());
        QVERIFY(settle(w));
        QCOMPARE(live.runsStarted(), 1);
        QVERIFY(settingsText(w).contains(QStringLiteral("live=1")));

        const auto same = [&] {
            QCOMPARE(studio.pictureRecipe().run, RecipeRun::Complete);
            QVERIFY(studio.canvas().bitmap.pixels == drawnByRecipe(studio));
        };
        same();

        // A slider.
        w.widget<QSlider>("tbStartRadius")->setValue(90);
        QVERIFY(settle(w));
        QCOMPARE(live.runsStarted(), 2);
        same();

        // A field: nothing while typing, a run once committed.
        auto* field = w.widget<QLineEdit>("eXstart");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("-1."));
        QVERIFY(settle(w));
        QCOMPARE(live.runsStarted(), 2);
        QTest::keyClicks(field, QStringLiteral("5"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(settle(w));
        QCOMPARE(live.runsStarted(), 3);
        same();

        // Undo brings the field back, and the picture follows.
        w.form.mainActions().undo->trigger();
        QVERIFY(settle(w));
        QCOMPARE(live.runsStarted(), 4);
        QCOMPARE(studio.panel().edit(eXstart).text(), std::string("-2"));
        same();

        // The SVG tab draws nothing.
        auto* svgBox = w.widget<QCheckBox>("cbSVGfillPolygons");
        QVERIFY(svgBox);
        svgBox->click();
        QVERIFY(settle(w));
        QCOMPARE(live.runsStarted(), 4);

        // A number field that is not a number: said in the status line, no box.
        commitField(field, QStringLiteral("x"));
        QVERIFY(settle(w));
        QVERIFY(w.host.messages.empty());
        QVERIFY(studio.panel().label(StatusBar1).caption().find("Path A, x") != std::string::npos);
        commitField(field, QStringLiteral("-2"));
        QVERIFY(settle(w));
        same();
    }

    void aChangeDuringARunReplacesIt() {
        TestWindow w;
        Studio& studio = w.form.studio();
        LiveDrawing& live = w.form.liveDrawing();
        studio.panel().trackBar(tbPercentToComplete).setPosition(100);
        studio.panel().trackBar(tbSteps).setPosition(60);
        live.setOn(true);
        QVERIFY(settle(w));
        const int before = live.runsStarted();
        // A slider dragged through many values during the next run's second pass.
        auto* slider = w.widget<QSlider>("tbStartRadius");
        bool dragged = false;
        w.host.duringEvents = [&](int) {
            if (dragged || !studio.runState().running) return;
            dragged = true;
            for (int v = 60; v <= 80; ++v) slider->setValue(v);
        };
        slider->setValue(55);
        QVERIFY(settle(w));
        w.host.duringEvents = nullptr;
        QVERIFY(dragged);
        // The run of 55, stopped, and one of 80: none of the values between.
        QCOMPARE(live.runsStarted(), before + 2);
        QCOMPARE(studio.panel().trackBar(tbStartRadius).position(), 80);
        QCOMPARE(studio.pictureRecipe().run, RecipeRun::Complete);
        QVERIFY(studio.canvas().bitmap.pixels == drawnByRecipe(studio));

        // Undo during a live run stops it and takes the change back; the picture follows.
        slider->setValue(40);
        QVERIFY(settle(w));
        bool undone = false;
        w.host.duringEvents = [&](int) {
            if (undone || !studio.runState().running) return;
            undone = true;
            w.form.mainActions().undo->trigger();
        };
        slider->setValue(45);
        QVERIFY(settle(w));
        w.host.duringEvents = nullptr;
        QVERIFY(undone);
        // The undo itself comes once the run has stopped.
        QTRY_COMPARE(studio.panel().trackBar(tbStartRadius).position(), 40);
        QVERIFY(settle(w));
        QCOMPARE(studio.pictureRecipe().run, RecipeRun::Complete);
        QVERIFY(studio.canvas().bitmap.pixels == drawnByRecipe(studio));

        // Draw while Live is on draws the same picture again.
        const auto picture = studio.canvas().bitmap.pixels;
        w.form.pressDraw();
        QVERIFY(settle(w));
        QVERIFY(studio.canvas().bitmap.pixels == picture);
    }

    void theFrameBatchHoldsLive() {
        TestWindow w;
        Studio& studio = w.form.studio();
        LiveDrawing& live = w.form.liveDrawing();
        live.setOn(true);
        QVERIFY(settle(w));
        const int before = live.runsStarted();
        studio.runState().frameBatch = true;
        w.widget<QSlider>("tbStartRadius")->setValue(70);
        QTest::qWait(50);
        QCOMPARE(live.runsStarted(), before);
        studio.runState().frameBatch = false;
        QVERIFY(settle(w));
        QCOMPARE(live.runsStarted(), before + 1);
    }

    void savesWhenSwitchedOffAndRemembersItself() {
        TestWindow w;
        LiveDrawing& live = w.form.liveDrawing();
        live.setOn(true);
        QVERIFY(settle(w));
        w.widget<QSlider>("tbStartRadius")->setValue(123);
        QVERIFY(settle(w));
        // Not on every live change.
        QVERIFY(!settingsText(w).contains(QStringLiteral("StartRadius=123")));
        w.form.mainActions().live->trigger();
        QVERIFY(!live.isOn());
        QVERIFY(settingsText(w).contains(QStringLiteral("StartRadius=123")));
        QVERIFY(settingsText(w).contains(QStringLiteral("live=0")));

        // On again, then a new window in the same folder starts with Live on and draws.
        live.setOn(true);
        QVERIFY(settle(w));
        w.widget<QSlider>("tbStartRadius")->setValue(124);
        QVERIFY(settle(w));
        w.form.close();
        QVERIFY(settingsText(w).contains(QStringLiteral("StartRadius=124")));
        RecordingHost host(w.folder.path());
        TForm1 again(host);
        again.create();
        QVERIFY(again.liveDrawing().isOn());
        QVERIFY(again.mainActions().live->isChecked());
        QVERIFY(QTest::qWaitFor([&] { return again.liveDrawing().runsStarted() == 1; }, 10000));
    }

    void randomiseIsOneUndoStepAndDraws() {
        TestWindow w;
        Studio& studio = w.form.studio();
        LiveDrawing& live = w.form.liveDrawing();
        QVERIFY(!live.isOn());
        const int radius = studio.panel().trackBar(tbStartRadius).position();
        const int red = studio.panel().trackBar(tbStartMaxRed).position();
        const std::string path = studio.panel().edit(eXstart).text();
        w.form.mainActions().randomise->trigger();
        QVERIFY(settle(w));
        QCOMPARE(live.runsStarted(), 1);
        const std::string status = studio.panel().label(StatusBar1).caption();
        QVERIFY2(status.rfind("Randomised with seed ", 0) == 0, status.c_str());
        QCOMPARE(studio.pictureRecipe().run, RecipeRun::Complete);
        QVERIFY(studio.canvas().bitmap.pixels == drawnByRecipe(studio));
        QCOMPARE(studio.panel().edit(eXstart).text(), path);
        QVERIFY(studio.panel().trackBar(tbStartRadius).position() != radius ||
                studio.panel().trackBar(tbStartMaxRed).position() != red);
        w.form.mainActions().undo->trigger();
        QCOMPARE(studio.panel().trackBar(tbStartRadius).position(), radius);
        QCOMPARE(studio.panel().trackBar(tbStartMaxRed).position(), red);

        // Colours only leave the shape.
        const int steps = studio.panel().trackBar(tbSteps).position();
        w.form.mainActions().randomiseColours->trigger();
        QVERIFY(settle(w));
        QCOMPARE(studio.panel().trackBar(tbSteps).position(), steps);
        QCOMPARE(studio.panel().trackBar(tbStartRadius).position(), radius);
        QVERIFY(studio.panel().label(StatusBar1).caption().rfind("Colours randomised with seed ", 0) == 0);
    }
};

static RegisterTest<WindowLiveTest> registered;

}  // namespace quill::test

#include "window_live_test.moc"
