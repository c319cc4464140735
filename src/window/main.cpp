// The program: the application, its one window, start-up, the event loop.
#include <QApplication>
#include <QFile>
#include <QStyleFactory>
#include <cstring>
#include <iostream>

#include "base/FileIo.h"
#include "base/FileLocations.h"
#include "base/Version.h"
#include "studio/Examples.h"
#include "studio/Studio.h"
#include "window/ExampleBrowser.h"
#include "window/QtHost.h"
#include "window/TForm1.h"

namespace {

const char* const kUsage =
    R"(Usage: quillora [Qt options] [FILE]

Opens the QuIlLora window: generative line art, drawn by sweeping an outline along a path.
A FILE given (a path file .curve, a settings file .ini, or a PNG picture that carries its
recipe) opens as File > Open... opens it.
A copy run from a folder of its own keeps its settings (quillora.ini), its start-up
path (quillora.curve) and its saves beside the program. An installed copy keeps them in
$XDG_CONFIG_HOME/QuIlLora/ (~/.config/QuIlLora/), saves into the pictures folder's
QuIlLora/ folder and keeps its history in $XDG_DATA_HOME/QuIlLora/history/
(~/.local/share/QuIlLora/history/); a portable copy keeps its history in history/ beside
the program. "quillora-render --where" shows which.

In the window: File > Open example... browses the examples by their pictures; File >
Export animation... makes the frame batch into an MP4, WebM or GIF video (with ffmpeg) or a
folder of PNG frames; View > History (Ctrl+H) lists the pictures kept from every Draw, newest
first: a click or Enter restores one, Delete removes it, Space stars it so it stays.

View > Picture window shows the picture in a second, resizable window: the wheel zooms
around the pointer, + and - zoom, 1 shows one picture pixel on one screen pixel, 0 fits,
dragging, the scroll bars and the arrow keys pan; F11 (in either window) shows it full
screen and Esc leaves full screen. F1 lists every key.

  -h, --help     show this help and exit
  --version      show the version and exit

Qt's own options (-platform, -style, -geometry, ...) are accepted as in any Qt program.
Draws without a window: quillora-render --help.
)";

// Answered before any window exists, so that they work without a display.
bool answeredWithoutWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "quillora " << quill::programVersion() << "\n";
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (answeredWithoutWindow(argc, argv)) return 0;
    QApplication app(argc, argv);
    // Stopped by a signal, the window leaves no temporary file of a settings write behind.
    quill::removeTemporaryFilesOnSignals();
    QApplication::setApplicationVersion(QString::fromUtf8(
        quill::programVersion().data(), static_cast<qsizetype>(quill::programVersion().size())));
    // One look on every desktop, so that the fixed layout of the column holds.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    quill::QtHost host;
    quill::TForm1 form(host);
    // Installed, the settings and the saves go to the user's own folders.
    form.studio().lookForInstallation(quill::Environment::fromProcess());
    form.create();
    const QStringList arguments = QApplication::arguments();
    // A hook for the installation check: the menus as this program builds them, then exit.
    if (arguments.contains(QStringLiteral("--print-menus"))) {
        for (const QString& line : form.menuLines()) std::cout << line.toStdString() << "\n";
        return 0;
    }
    // The same for the example browser: each example's name, " (no picture)" without one.
    if (arguments.contains(QStringLiteral("--print-examples"))) {
        const quill::ExampleBrowser browser(
            QFile::decodeName(QByteArray::fromStdString(quill::exampleFolder(form.studio()))), &form);
        for (const QString& line : browser.lines()) std::cout << line.toStdString() << "\n";
        return 0;
    }
    // A file given on the command line (as the desktop opens a path file) opens as
    // File > Open... opens it.
    if (arguments.size() > 1) form.openPath(QFile::encodeName(arguments.at(1)).toStdString());
    form.centreOnScreen();
    form.show();
    return QApplication::exec();
}
