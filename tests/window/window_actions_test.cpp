// The window's actions and the menus made from them: shortcuts and status tips, help,
// Picture > Threads remembered, File > Open example as installed.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "engine/Canvas.h"
#include "settings/WindowOptions.h"
#include "window/ExampleBrowser.h"
#include "window/MainActions.h"
#include "window/OverlaySwitch.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {

class WindowActionsTest : public QObject {
    Q_OBJECT
private slots:
    void menusAndShortcuts() {
        TestWindow w;
        QStringList titles;
        for (QAction* a : w.form.menuBar()->actions()) titles << a->text();
        // In this order, whatever other menus stand between them (Edit).
        QStringList ours;
        for (const QString& t : titles)
            if (QStringList{"&File", "&Picture", "&View", "&Help"}.contains(t)) ours << t;
        QCOMPARE(ours, (QStringList{"&File", "&Picture", "&View", "&Help"}));
        const MainActions& a = w.form.mainActions();
        const std::pair<QAction*, QKeySequence> keys[] = {
            {a.save, QKeySequence(Qt::CTRL | Qt::Key_S)},
            {a.exportPng, QKeySequence(Qt::CTRL | Qt::Key_E)},
            {a.quit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
            {a.draw, QKeySequence(Qt::Key_F5)},
            {a.raster, QKeySequence(Qt::CTRL | Qt::Key_1)},
            {a.vector, QKeySequence(Qt::CTRL | Qt::Key_2)},
            {a.open, QKeySequence(Qt::CTRL | Qt::Key_O)},
            {a.plotter, QKeySequence(Qt::CTRL | Qt::Key_3)},
            {a.exportPlot, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        };
        for (const auto& [action, key] : keys) QCOMPARE(action->shortcut(), key);
        for (QMenu* menu : {w.form.mainActions().fileMenu, w.form.mainActions().pictureMenu,
                            w.form.mainActions().viewMenu, w.form.mainActions().helpMenu})
            for (QAction* item : menu->actions())
                QVERIFY2(item->isSeparator() || !item->statusTip().isEmpty(), qPrintable(item->text()));
    }

    void helpTellsTheVersionLicenceAndShortcuts() {
        TestWindow w;
        w.form.mainActions().about->trigger();
        QVERIFY(w.host.information.back().contains(QStringLiteral("QuIlLora 1.")));
        QVERIFY(w.host.information.back().contains(QStringLiteral("MIT licence")));
        w.form.mainActions().shortcuts->trigger();
        for (const char* key : {"Ctrl+E", "Ctrl+S", "F5", "Ctrl+2", "Ctrl+3", "Ctrl+Shift+P"})
            QVERIFY2(w.host.information.back().contains(QLatin1String(key)), key);
    }

    void threadsAreRemembered() {
        TestWindow w;
        const MainActions& m = w.form.mainActions();
        QVERIFY(m.threads);
        auto* every = m.threads->findChild<QAction*>(QStringLiteral("threads_0"));
        auto* one = m.threads->findChild<QAction*>(QStringLiteral("threads_1"));
        QVERIFY(every && one);
        QVERIFY(every->isChecked());
        QCOMPARE(w.form.studio().runThreadsSetting(), 0);
        one->trigger();
        QVERIFY(one->isChecked() && !every->isChecked());
        QCOMPARE(w.form.studio().runThreads(), 1);
        const std::string ini = w.form.studio().settingsPath();
        QCOMPARE(ReadIniWindowNumber(ini, "threads", -1), 1);
        // The next start in this folder draws on one thread; a count this machine does not
        // offer, written by hand, is kept and shown.
        {
            RecordingHost host(w.folder.path());
            TForm1 again(host);
            again.create();
            QCOMPARE(again.studio().runThreads(), 1);
        }
        WriteIniWindowNumber(ini, "threads", 999);
        RecordingHost host(w.folder.path());
        TForm1 again(host);
        again.create();
        auto* odd = again.mainActions().threads->findChild<QAction*>(QStringLiteral("threads_999"));
        QVERIFY(odd && odd->isChecked());
        QCOMPARE(again.studio().runThreads(), 999);
    }

    // Picture > Clear and Draw run what their buttons run, and nothing while the button is
    // disabled; the command reads "Stop" while the button does.
    void pictureCommandsDoWhatTheirButtonsDo() {
        TestWindow w;
        Studio& s = w.form.studio();
        w.panel().trackBar("tbSteps").setPosition(3);
        QVERIFY(s.guarded([&] { s.DrawOrStop(); }));
        QVERIFY(!s.canvas().store.holdsOnly(255));
        const MainActions& a = w.form.mainActions();
        w.panel().button("btnClear").setEnabled(false);
        a.clear->trigger();
        QVERIFY(!s.canvas().store.holdsOnly(255));
        w.panel().button("btnClear").setEnabled(true);
        a.clear->trigger();
        QVERIFY(s.canvas().store.holdsOnly(255));
        emit a.pictureMenu->aboutToShow();
        QCOMPARE(a.draw->text(), QStringLiteral("&Draw"));
        w.panel().button("btnByParameters").setCaption("Stop");
        emit a.pictureMenu->aboutToShow();
        QCOMPARE(a.draw->text(), QStringLiteral("&Stop"));
    }

    // Installed, the examples lie in the data folder, known only once the program has looked
    // for its installation: File > Open example... is enabled and its browser shows them all,
    // each with its picture (NAME.png beside it); the one chosen opens.
    void installedExamplesAreOffered() {
        InstalledWindow w;
        for (const char* name : {"alpha", "beta"}) {
            QFile ini(w.data + QStringLiteral("/examples/") + QLatin1String(name) + QStringLiteral(".ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[start]\nstyle=tan\n[tan]\nsteps=4\n");
        }
        QImage picture(8, 6, QImage::Format_RGB888);
        picture.fill(Qt::red);
        QVERIFY(picture.save(w.data + QStringLiteral("/examples/alpha.png")));
        w.start();
        QAction* examples = w.form->mainActions().examples;
        QVERIFY(examples->isEnabled());
        const QStringList lines = w.form->menuLines();
        QVERIFY(lines.contains(QStringLiteral("File > Open example...")));
        QVERIFY(lines.contains(QStringLiteral("File > Save")));
        QStringList offered;
        QTimer::singleShot(0, [&] {
            auto* browser = qobject_cast<ExampleBrowser*>(QApplication::activeModalWidget());
            if (!browser) {
                if (QWidget* other = QApplication::activeModalWidget()) other->close();
                return;
            }
            offered = browser->lines();
            QCOMPARE(browser->list()->item(0)->text(), QStringLiteral("alpha"));
            QVERIFY(!browser->list()->item(0)->icon().isNull());
            browser->list()->setCurrentRow(1);
            browser->accept();
        });
        examples->trigger();
        QCOMPARE(offered, (QStringList{"alpha", "beta (no picture)"}));
        QCOMPARE(w.form->studio().currentStyle(), std::string("tan"));
        QCOMPARE(w.form->studio().panel().trackBar("tbSteps").position(), 4);
    }

    // An installed copy keeps its window options in its own settings file, found only once it
    // has looked for its installation: they come back at the next start.
    void installedWindowRemembersItsOptions() {
        InstalledWindow w;
        w.start();
        const MainActions& actions = w.form->mainActions();
        actions.showPath->trigger();
        QVERIFY(actions.showPath->isChecked());
        QAction* two = w.form->findChild<QAction*>(QStringLiteral("threads_2"));
        QVERIFY(two);
        two->trigger();
        QCOMPARE(w.form->studio().runThreadsSetting(), 2);
        QVERIFY(w.host->messages.empty());
        w.form.reset();
        w.start();
        QVERIFY(w.form->mainActions().showPath->isChecked());
        QVERIFY(w.form->overlaySwitch().showPath());
        QCOMPARE(w.form->studio().runThreadsSetting(), 2);
        QVERIFY(w.form->findChild<QAction*>(QStringLiteral("threads_2"))->isChecked());
    }
};

static RegisterTest<WindowActionsTest> registered;

}  // namespace quill::test

#include "window_actions_test.moc"
