// Message boxes show outside text as it is: markup in a path file is never rendered.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "window/MessageBoxes.h"
#include "window/QtHost.h"
#include "window/test_registry.h"

namespace quill::test {

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void theHostsBoxShowsPlainText() {
        const QString text = QStringLiteral(
            "'<h1 style=\"color:red\">Hi</h1><a href=\"x\">link</a>' is not a valid "
            "floating point value");
        // This starts at AutoText, so the comparison below fails if the lambda never found a box.
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        // The timer fires only once the box's own modal loop is running, since showMessage blocks
        // until the box closes; the lambda records what the box holds and accepts it so that
        // showMessage returns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            format = box->textFormat();
            shown = box->text();
            box->accept();
        });
        QtHost host;
        host.showMessage(text.toStdString());
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
    }

    void questionsArePlainTextToo() {
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            format = box->textFormat();
            // Clicking Yes is the answer that askPlainQuestion must report as true to the QVERIFY
            // below.
            box->button(QMessageBox::Yes)->click();
        });
        QVERIFY(askPlainQuestion(nullptr, QStringLiteral("Reset"), QStringLiteral("Reset <b>style</b>?")));
        QCOMPARE(format, Qt::PlainText);
    }

    void boxesAreBuiltForPlainText() {
        // The box is never shown here, so no timer is needed to close it.
        const auto box = plainMessageBox(nullptr, QStringLiteral("<b>bold</b>"), QMessageBox::Warning);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), QStringLiteral("<b>bold</b>"));
        QCOMPARE(box->windowTitle(), QStringLiteral("QuIlLora"));
    }
};

// Constructing this static adds the class to registeredTests, so main runs it with the other
// classes.
static RegisterTest<MessageBoxTest> registered;

}  // namespace quill::test

#include "message_box_test.moc"
