// The program: the application, its one window, start-up, the event loop.
#include <QApplication>
#include <QStyleFactory>

#include "window/QtHost.h"
#include "window/TForm1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // One look on every desktop, so that the fixed layout of the column holds.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    quill::QtHost host;
    quill::TForm1 form(host);
    form.create();
    form.centreOnScreen();
    form.show();
    return QApplication::exec();
}
