/*
 * Keeps a dock list in step with a History object, which owns the entries and their folder. fill()
 * rebuilds the list from it, newest first. Pictures are kept on two paths: runEnded calls keepNow
 * directly, and livePictureDone starts a single-shot settle timer that calls keepNow later, unless
 * livePictureReplaced stops it first. Clicks, the two buttons and the list's keys all lead to
 * restore, removeRow or toggleStar, each of which checks the row against the history's size.
 * Errors thrown as QuillError are reported on the status line through say. Visibility changes
 * widen or narrow the window through fitWindow.
 */
#include "window/HistoryDock.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Errors.h"
#include "settings/WindowOptions.h"
#include "studio/History.h"
#include "studio/Studio.h"
#include "window/TForm1.h"

namespace quill {
namespace {

// Read by restoreShown and written whenever the user toggles the dock's view action.
constexpr const char* kShownKey = "showHistory";
constexpr int kIconSide = 88;

QIcon iconOf(const Bitmap& thumb) {
    // A thumbnail with no size gives a null icon, so the item shows its text only.
    if (thumb.width <= 0 || thumb.height <= 0) return {};
    // Pixels are packed three bytes each with no row padding and read as BGR; a width of 88 gives
    // a stride of 264.
    const QImage image(thumb.pixels.data(), thumb.width, thumb.height, qsizetype{thumb.width} * 3,
                       QImage::Format_BGR888);
    // The QImage only borrows thumb.pixels; copy() gives the pixmap its own pixels, independent of
    // the Bitmap's buffer.
    return QIcon(QPixmap::fromImage(image.copy()));
}

// "14:07:09", then "2024-03-05" under it, from the save stamp "20240305_14_07_09__042".
QString whenOf(const std::string& stamp) {
    // Shorter stamps are shown as they are; longer ones are cut at fixed offsets, with the time
    // from 9, 12 and 15 and the date from 0, 4 and 6.
    if (stamp.size() < 17) return QString::fromStdString(stamp);
    const QString s = QString::fromStdString(stamp);
    return s.mid(9, 2) + ':' + s.mid(12, 2) + ':' + s.mid(15, 2) + '\n' + s.mid(0, 4) + '-' + s.mid(4, 2) +
           '-' + s.mid(6, 2);
}

}  // namespace

HistoryDock::HistoryDock(TForm1& window)
    : QDockWidget(HistoryDock::tr("History"), &window),
      window_(window),
      history_(std::make_unique<History>("")) {
    setObjectName(QStringLiteral("historyDock"));
    setFeatures(QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::RightDockWidgetArea);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(2, 2, 2, 2);
    list_ = new QListWidget(body);
    list_->setObjectName(QStringLiteral("historyList"));
    list_->setIconSize(QSize(kIconSide, kIconSide));
    list_->setUniformItemSizes(true);
    list_->setToolTip(
        tr("Kept pictures, newest first: click or Enter opens one, Delete removes it, Space "
           "stars it (a starred one is never pushed out)"));
    // The filter takes Delete, Backspace, Space and Enter before the list handles them.
    list_->installEventFilter(this);
    column->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    star_ = new QPushButton(tr("Star"), body);
    star_->setObjectName(QStringLiteral("historyStar"));
    star_->setToolTip(tr("Keep this picture: a starred entry is never pushed out"));
    remove_ = new QPushButton(tr("Delete"), body);
    remove_->setObjectName(QStringLiteral("historyDelete"));
    remove_->setToolTip(tr("Remove this picture from the history"));
    buttons->addWidget(star_);
    buttons->addWidget(remove_);
    column->addLayout(buttons);
    setWidget(body);
    setFixedWidth(kDockWidth);
    // The client area keeps its size beside the dock; the window grows instead (fitWindow).
    window.centralWidget()->setFixedSize(TForm1::kClientWidth, TForm1::kClientHeight);

    settle_ = new QTimer(this);
    settle_->setObjectName(QStringLiteral("historySettle"));
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    // Fires keepNow once, kSettleMs after the last livePictureDone that was not stopped.
    connect(settle_, &QTimer::timeout, this, [this] { keepNow(); });
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { restore(list_->row(item)); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { restore(list_->row(item)); });
    // Keeps the Star and Delete buttons' enabled state, and the Star button's text, in step with
    // the current row.
    connect(list_, &QListWidget::currentRowChanged, this, &HistoryDock::showSelected);
    connect(star_, &QPushButton::clicked, this, [this] { toggleStar(currentRow()); });
    connect(remove_, &QPushButton::clicked, this, [this] { removeRow(currentRow()); });
    connect(this, &QDockWidget::visibilityChanged, this, &HistoryDock::fitWindow);
    // Only the view action's triggered signal writes the setting, so the setVisible call in
    // restoreShown is not written back.
    connect(toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
        Studio& studio = window_.studio();
        studio.guarded(
            [&] { WriteIniWindowNumber(studio.settingsFileForWriting(), kShownKey, shown ? 1 : 0); });
    });
    // With the list still empty, this disables both buttons.
    showSelected();
}

HistoryDock::~HistoryDock() = default;

void HistoryDock::load() {
    // The History object is replaced as a whole; fill() then rebuilds the list from the new
    // entries.
    history_ = std::make_unique<History>(window_.studio().files().historyFolder);
    const History::Skipped skipped = history_->load();
    fill();
    // At most one message per load, with its own wording for exactly one unreadable entry.
    if (skipped.count == 1)
        say(tr("One kept picture of the history could not be read and is left out: %1")
                .arg(QString::fromStdString(skipped.first)));
    else if (skipped.count > 1)
        say(tr("%1 kept pictures of the history could not be read and are left out; the first: %2")
                .arg(skipped.count)
                .arg(QString::fromStdString(skipped.first)));
}

void HistoryDock::restoreShown() {
    // The default of 0 leaves the dock hidden when the key is absent.
    setVisible(ReadIniWindowNumber(window_.studio().settingsPath(), kShownKey, 0) != 0);
}

void HistoryDock::runEnded() {
    const Studio& studio = window_.studio();
    if (const_cast<Studio&>(studio).runState().frameBatch) return;
    // When no live test is set, every run that is not part of the frame batch is kept.
    if (isLiveRun_ && isLiveRun_()) return;
    keepNow();
}

void HistoryDock::livePictureDone() {
    settle_->start();
}

void HistoryDock::livePictureReplaced() {
    settle_->stop();
}

bool HistoryDock::keepNow() {
    // Stopping the timer first ensures a pending settle does not fire again after this keep.
    settle_->stop();
    try {
        // A false result leaves the list untouched.
        if (!history_->keepPicture(window_.studio())) return false;
    } catch (const QuillError& e) {
        // The error ends here on the status line, instead of leaving the timer slot or the
        // run-ended hook.
        say(tr("The picture could not be kept in the history: %1").arg(QString::fromStdString(e.what())));
        return false;
    }
    // A full rebuild is needed because the new entry comes first and other entries may have been
    // pushed out.
    fill();
    return true;
}

bool HistoryDock::restore(int row) {
    if (row < 0 || row >= static_cast<int>(history_->size())) return false;
    // The path is the folder string followed directly by the entry's name; the result is whatever
    // openPath returns.
    const std::string file = history_->folder() + history_->entries()[static_cast<std::size_t>(row)].name;
    return window_.openPath(file);
}

void HistoryDock::removeRow(int row) {
    if (row < 0 || row >= static_cast<int>(history_->size())) return;
    try {
        history_->remove(static_cast<std::size_t>(row));
    } catch (const QuillError& e) {
        say(QString::fromStdString(e.what()));
        return;
    }
    // Only this one item is taken out, which keeps the list rows aligned with the entries without
    // a rebuild.
    delete list_->takeItem(row);
    // The selection stays at the same index, clamped to the new last row: deleting row 4 of 5
    // selects row min(4, 3) = 3.
    if (list_->count() > 0) list_->setCurrentRow(std::min(row, list_->count() - 1));
    showSelected();
}

void HistoryDock::toggleStar(int row) {
    if (row < 0 || row >= static_cast<int>(history_->size())) return;
    const auto index = static_cast<std::size_t>(row);
    try {
        history_->setStarred(index, !history_->entries()[index].starred);
    } catch (const QuillError& e) {
        say(QString::fromStdString(e.what()));
        return;
    }
    const HistoryEntry& e = history_->entries()[index];
    // Rebuilds the item's text in the same form fill() uses, adding the star glyph only when the
    // entry is starred.
    list_->item(row)->setText(whenOf(e.stamp) + '\n' + QString::fromStdString(historyEntryStyle(e)) +
                              (e.starred ? QStringLiteral("  \u2605") : QString()));
    showSelected();
}

bool HistoryDock::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the list from also acting on these keys; Backspace removes an entry
    // just as Delete does.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Delete:
            case Qt::Key_Backspace:
                removeRow(currentRow());
                return true;
            case Qt::Key_Space:
                toggleStar(currentRow());
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                restore(currentRow());
                return true;
            default:
                break;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void HistoryDock::fill() {
    // currentRow gives -1 when nothing is selected, so the row kept falls back to 0.
    const int keep = std::max(0, currentRow());
    list_->clear();
    for (const HistoryEntry& e : history_->entries()) {
        auto* item = new QListWidgetItem(
            iconOf(e.thumbnail), whenOf(e.stamp) + '\n' + QString::fromStdString(historyEntryStyle(e)) +
                                     (e.starred ? QStringLiteral("  \u2605") : QString()));
        item->setToolTip(QString::fromStdString(history_->folder() + e.name));
        list_->addItem(item);
    }
    // Restores the row index clamped to the new end; after a keep, that index holds a different
    // entry, since the newest comes first.
    if (list_->count() > 0) list_->setCurrentRow(std::min(keep, list_->count() - 1));
    showSelected();
}

void HistoryDock::showSelected() {
    const int row = currentRow();
    const bool any = row >= 0 && row < static_cast<int>(history_->size());
    star_->setEnabled(any);
    remove_->setEnabled(any);
    // The button reads Unstar while the current entry is starred.
    star_->setText(any && history_->entries()[static_cast<std::size_t>(row)].starred ? tr("Unstar")
                                                                                     : tr("Star"));
}

// The window keeps its client area's size: it grows by the dock's width while the dock shows.
void HistoryDock::fitWindow() {
    // Only the width changes; the height (menu bar and client area) is the window's own, and
    // stays readable while the window is being taken down, which hides the dock too.
    const int extra = isVisible() && !isFloating()
                          ? kDockWidth + style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent)
                          : 0;
    // A docked, visible dock adds kDockWidth plus the separator's extent to kClientWidth; a
    // floating or hidden dock adds nothing.
    window_.setFixedSize(TForm1::kClientWidth + extra, window_.height());
}

void HistoryDock::say(const QString& text) {
    // The text replaces the StatusBar1 label's caption.
    window_.studio().panel().label(StatusBar1).setCaption(text.toStdString());
}

int HistoryDock::currentRow() const {
    // Returns -1 when no row is current, which every caller's bounds check rejects.
    return list_->currentRow();
}

}  // namespace quill
