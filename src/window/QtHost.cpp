/*
 * Serves the core's Host interface with Qt. It shows each picture in the attached image view and,
 * when set, hands it on to a second listener; it also answers where the pointer is, runs file and
 * folder dialogs and message boxes on the window, and gives the program path, local time, decimal
 * separator and a lower priority. Paths pass between the core's std::string and QString through
 * the file system's local encoding. The window and view are held as QPointer, so they read as null
 * once destroyed, and the view is checked before each use.
 */
#include "window/QtHost.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QUrl>

#include "engine/Canvas.h"
#include "window/ImageView.h"
#include "window/MessageBoxes.h"

namespace quill {
namespace {

QString fromNative(const std::string& s) {
    // QFile::decodeName and encodeName use the local 8-bit file-name encoding, so a path makes the
    // round trip between the core and Qt unchanged.
    return QFile::decodeName(QByteArray::fromStdString(s));
}
std::string toNative(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

}  // namespace

void QtHost::attach(QWidget* window, ImageView* view) {
    window_ = window;
    view_ = view;
}

void QtHost::processEvents() {
    QCoreApplication::processEvents();
}

void QtHost::showPicture(const Bitmap& bitmap, int firstRow, int lastRow) {
    // Without a listener the change note is left in the bitmap for the view to use.
    if (!listener_) {
        if (view_) view_->showPicture(bitmap, firstRow, lastRow);
        return;
    }
    std::optional<BitmapChanges> changes;
    if (bitmap.changes.kept) {
        // Taken once, the note is shown to the view before its showPicture and handed to the
        // listener as the same object; with no note kept, the listener gets null.
        changes = bitmap.takeChanges();
        if (view_) view_->noteChanges(bitmap, *changes);
    }
    if (view_) view_->showPicture(bitmap, firstRow, lastRow);
    // The listener is called even when no view is attached.
    listener_(bitmap, changes ? &*changes : nullptr, firstRow, lastRow);
}

void QtHost::repaint() {
    if (window_) window_->repaint();
}

void QtHost::showMessage(const std::string& text) {
    showPlainMessage(window_, QString::fromStdString(text));
}

std::pair<int, int> QtHost::pointerInView() {
    // The other view answers first; its nullopt falls through to the small view.
    if (pointerSource_)
        if (const auto elsewhere = pointerSource_()) return *elsewhere;
    // With no view attached the pointer is reported at (-1, -1).
    if (!view_) return {-1, -1};
    // Cursor position in view coordinates, which may lie outside the view or be negative.
    const QPoint p = view_->mapFromGlobal(QCursor::pos());
    return {p.x(), p.y()};
}

std::optional<std::string> QtHost::openFile(const FileDialogRequest& request) {
    const QString filter =
        QString::fromStdString(request.filterName) + " (" + QString::fromStdString(request.pattern) + ")";
    const QString chosen = QFileDialog::getOpenFileName(window_, QString::fromStdString(request.title),
                                                        fromNative(request.folder), filter);
    // The dialog returns an empty string when cancelled.
    if (chosen.isEmpty()) return std::nullopt;
    return toNative(chosen);
}

std::optional<std::string> QtHost::saveFile(const SaveDialogRequest& request) {
    const QString chosen =
        QFileDialog::getSaveFileName(window_, request.title, request.suggested, request.filter);
    if (chosen.isEmpty()) return std::nullopt;
    return toNative(chosen);
}

std::optional<std::string> QtHost::chooseFolder(const QString& title, const QString& start) {
    const QString chosen = QFileDialog::getExistingDirectory(window_, title, start);
    if (chosen.isEmpty()) return std::nullopt;
    return toNative(chosen);
}

void QtHost::showInformation(const QString& title, const QString& richText) {
    QMessageBox box(QMessageBox::Information, title, richText, QMessageBox::Ok, window_);
    // Forces rich text, so the markup is always rendered, not left to Qt's guess.
    box.setTextFormat(Qt::RichText);
    box.exec();
}

bool QtHost::showFolder(const QString& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

std::string QtHost::programPath() {
    return toNative(QCoreApplication::applicationFilePath());
}

LocalTime QtHost::localTime() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

// The core keeps the separator in one byte; a locale whose separator is not a plain
// character falls back to '.'.
char QtHost::decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    // A comma from a locale that uses one passes through; an empty result or any character beyond
    // ASCII gives '.'.
    if (point.isEmpty() || point.at(0).unicode() > 0x7f) return '.';
    return static_cast<char>(point.at(0).unicode());
}

// Below normal: a nice value of 5 keeps long runs from slowing the rest of the desktop.
void QtHost::lowerPriority() {
    // A zero id means this process; the result is discarded, so a refused change leaves the
    // priority as it was.
    static_cast<void>(setpriority(PRIO_PROCESS, 0, 5));
}

}  // namespace quill
