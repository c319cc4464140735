// Runs every Qt Test class of the window's tests in one program on the offscreen platform.
#include <QApplication>
#include <QStyleFactory>
#include <QTest>

#include "window/test_registry.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // QUILL_QT_TEST_CLASS runs those classes alone, comma-separated (the scale-factor run of
    // the views).
    const QList<QByteArray> only = qgetenv("QUILL_QT_TEST_CLASS").split(',');
    int failures = 0;
    for (const auto& make : quill::test::registeredTests()) {
        std::unique_ptr<QObject> test(make());
        if (!only.front().isEmpty() && !only.contains(test->metaObject()->className())) continue;
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
