// View > History: runs started with Draw are kept (not the frame batch's), a click or Enter
// restores one as File > Open does, Delete removes, Space stars, it lasts across starts, a
// damaged entry is left out with one message, and live pictures wait to settle.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "engine/Canvas.h"
#include "studio/History.h"
#include "window/HistoryDock.h"
#include "window/MainActions.h"
#include "window/WidgetBinding.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

QString said(TForm1& form) {
    return form.findChild<QStatusBar*>(QStringLiteral("StatusBar1"))->toolTip();
}

void drawWithSteps(TForm1& form, int steps) {
    form.studio().panel().trackBar("tbSteps").setPosition(steps);
    form.binding().syncAll();
    form.mainActions().draw->trigger();
}

void key(QWidget* w, Qt::Key k) {
    QTest::keyClick(w, k);
}

}  // namespace

class HistoryDockTest : public QObject {
    Q_OBJECT
private slots:
    // Draw keeps each run, newest first; the batch's runs are not kept. Restoring gives the
    // recipe's values on a fresh white picture, as one undo step.
    void drawKeepsRunsAndAClickRestores() {
        TestWindow w;
        HistoryDock* dock = w.form.historyDock();
        QListWidget* list = dock->list();
        QCOMPARE(list->count(), 0);
        drawWithSteps(w.form, 6);
        drawWithSteps(w.form, 9);  // on top: "last run only"
        QCOMPARE(list->count(), 2);
        QCOMPARE(dock->history().entries()[0].recipe.run, RecipeRun::LastRunOnly);
        QCOMPARE(dock->history().entries()[1].recipe.run, RecipeRun::Complete);
        QVERIFY(!list->item(0)->icon().isNull());
        QVERIFY(QFile::exists(w.file("history/00000002_20240305_14_07_09__042.png")));

        w.panel().trackBar("tbFrames").setPosition(2);
        w.form.studio().guarded([&] { w.form.studio().btnSecretButtonClick(); });
        QCOMPARE(list->count(), 2);

        const QRect second = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(w.panel().trackBar("tbSteps").position(), 6);
        QVERIFY(w.form.studio().canvas().store.holdsOnly(255));
        QVERIFY(said(w.form).startsWith("Opened the recipe of " + w.file("history/00000001_")));
        // Drawing it again gives the kept picture's thumbnail.
        w.form.mainActions().draw->trigger();
        QCOMPARE(list->count(), 3);
        QCOMPARE(dock->history().entries()[0].thumbnail.pixels,
                 dock->history().entries()[2].thumbnail.pixels);
        QCOMPARE(dock->history().entries()[0].recipe.run, RecipeRun::Complete);
        w.form.mainActions().undo->trigger();
        QCOMPARE(w.panel().trackBar("tbSteps").position(), 9);
    }

    // The keys: arrows move, Enter restores, Space stars, Delete removes; stars and entries
    // last across starts.
    void keysAndARestart() {
        QTemporaryDir folder;
        {
            RecordingHost host(folder.path());
            TForm1 form(host);
            form.create();
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.mainActions().history->trigger();
            QVERIFY(form.historyDock()->isVisible());
            // The window grows by the dock; the client area keeps its size and place.
            QVERIFY(form.width() >= TForm1::kClientWidth + HistoryDock::kDockWidth);
            QCOMPARE(form.clientArea()->size(), QSize(TForm1::kClientWidth, TForm1::kClientHeight));
            QCOMPARE(form.clientArea()->x(), 0);
            QVERIFY(form.historyDock()->geometry().left() >= TForm1::kClientWidth);
            for (int steps : {5, 6, 7}) drawWithSteps(form, steps);
            QListWidget* list = form.historyDock()->list();
            QCOMPARE(list->count(), 3);
            list->setFocus();
            list->setCurrentRow(0);
            key(list, Qt::Key_Down);
            QCOMPARE(list->currentRow(), 1);
            key(list, Qt::Key_Space);  // stars the steps=6 picture
            QVERIFY(form.historyDock()->history().entries()[1].starred);
            key(list, Qt::Key_Up);
            key(list, Qt::Key_Delete);  // removes the newest, steps=7
            QCOMPARE(list->count(), 2);
            key(list, Qt::Key_Down);
            key(list, Qt::Key_Return);
            QCOMPARE(form.studio().panel().trackBar("tbSteps").position(), 5);
        }
        RecordingHost host(folder.path());
        TForm1 form(host);
        form.create();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Shown as it was left, with its entries and star.
        QVERIFY(form.historyDock()->isVisible());
        const History& h = form.historyDock()->history();
        QCOMPARE(h.size(), 2u);
        QVERIFY(h.entries()[0].starred);
        QVERIFY(!h.entries()[1].starred);
        QVERIFY(form.historyDock()->list()->item(0)->text().contains(QStringLiteral("\u2605")));
        form.mainActions().history->trigger();
        QVERIFY(form.historyDock()->isHidden());
        QCOMPARE(form.width(), TForm1::kClientWidth);
    }

    // A damaged entry is left out, and the status line says so once.
    void aDamagedEntryIsLeftOutWithOneMessage() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("history")));
        for (const char* name : {"00000001_1.png", "00000002_2.png"}) {
            QFile bad(QDir(folder.path()).filePath(QStringLiteral("history/") + QLatin1String(name)));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("\x89PNG\r\n\x1a\nbroken");
        }
        RecordingHost host(folder.path());
        TForm1 form(host);
        form.create();
        QCOMPARE(form.historyDock()->list()->count(), 0);
        QVERIFY(host.messages.empty());
        QVERIFY(said(form).startsWith("2 kept pictures of the history could not be read and are left out"));
        drawWithSteps(form, 4);
        QCOMPARE(form.historyDock()->history().entries()[0].number, 3);
    }

    // A live picture is kept once it settles; one replaced by a later change is not, and a
    // live run's end is not kept as a Draw run is.
    void livePicturesWaitToSettle() {
        TestWindow w;
        HistoryDock* dock = w.form.historyDock();
        bool live = true;
        dock->setLiveRunTest([&] { return live; });
        drawWithSteps(w.form, 5);
        QCOMPARE(dock->list()->count(), 0);
        dock->livePictureDone();
        dock->livePictureReplaced();
        QVERIFY(!dock->findChild<QTimer*>(QStringLiteral("historySettle"))->isActive());
        dock->livePictureDone();
        auto* settle = dock->findChild<QTimer*>(QStringLiteral("historySettle"));
        QVERIFY(settle->isActive());
        QCOMPARE(settle->interval(), HistoryDock::kSettleMs);
        QVERIFY(dock->keepNow());
        QVERIFY(!settle->isActive());
        QCOMPARE(dock->list()->count(), 1);
        live = false;
        drawWithSteps(w.form, 6);
        QCOMPARE(dock->list()->count(), 2);
    }
};

static RegisterTest<HistoryDockTest> registered;

}  // namespace quill::test

#include "history_dock_test.moc"
