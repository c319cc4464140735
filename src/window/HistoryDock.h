#pragma once
// View > History: a dock panel beside the picture with the kept pictures (studio/History),
// newest first, each a thumbnail with its time and style. A click or Enter restores the
// entry's recipe as File > Open does (one undo step); Delete removes it; the star button or
// Space stars it, so that it is never pushed out.
//
// What is kept: a run started with Draw, when it ends (completed or stopped), and a live
// picture left unchanged for two seconds. Live drawing tells the dock through the entry
// points below; a live run that a later change replaced is never kept.
#include <QDockWidget>
#include <functional>
#include <memory>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

namespace quill {

class History;
class TForm1;

class HistoryDock : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 2000;
    static constexpr int kDockWidth = 200;

    explicit HistoryDock(TForm1& window);
    ~HistoryDock() override;

    // Reads the history folder the studio names (once it has looked for its installation);
    // a damaged entry is left out and the status line says so, once.
    void load();
    // Shown or hidden as the settings file remembers ("showHistory" of [start]); what the
    // user chooses is remembered there.
    void restoreShown();
    History& history() { return *history_; }
    QListWidget* list() const { return list_; }

    // ---- the entry points of the runs ----
    // A run has ended (the studio's run-ended hook): a run started with Draw is kept, unless
    // it was a frame of the batch or the live test says it was a live run.
    void runEnded();
    // Live drawing sets this to tell its runs apart; by default no run is live.
    void setLiveRunTest(std::function<bool()> isLiveRun) { isLiveRun_ = std::move(isLiveRun); }
    // A live picture is complete: it is kept if nothing changes it for kSettleMs.
    void livePictureDone();
    // A change started a new live picture: the one waiting is not kept.
    void livePictureReplaced();
    // Keeps the picture as it stands now (what the two above end in); false when nothing was
    // kept (no run drew it, or it is the newest entry again).
    bool keepNow();

    // ---- what the user does (also the keys) ----
    // Restores the entry at that row; false when it was refused.
    bool restore(int row);
    void removeRow(int row);
    void toggleStar(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void showSelected();
    void fitWindow();
    void say(const QString& text);
    int currentRow() const;

    TForm1& window_;
    std::unique_ptr<History> history_;
    QListWidget* list_ = nullptr;
    QPushButton* star_ = nullptr;
    QPushButton* remove_ = nullptr;
    QTimer* settle_ = nullptr;
    std::function<bool()> isLiveRun_;
};

}  // namespace quill
