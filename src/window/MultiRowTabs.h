#pragma once
// A tab control whose tabs wrap into as many rows as the width needs, so that every tab's
// title reads in full in the narrow control column. It draws the tabs and the frame and
// picks tabs; the window puts the pages into clientRect() and shows the selected one.
#include <QStringList>
#include <QVector>
#include <QWidget>

namespace quill {

class MultiRowTabs : public QWidget {
    Q_OBJECT
public:
    explicit MultiRowTabs(QWidget* parent = nullptr);

    void setTabs(const QStringList& titles);
    QStringList tabs() const { return titles_; }
    int count() const { return static_cast<int>(titles_.size()); }
    int currentIndex() const { return current_; }
    // From the program: no signal.
    void setCurrentIndex(int index);
    // The rectangle of tab i in this widget's coordinates; empty when i is out of range.
    QRect tabRect(int index) const;
    // The size tab i needs to show its title in full, as the style measures a QTabBar's.
    QSize tabSizeHint(int index) const;
    // Height of all the rows of tabs together.
    int rowsHeight() const;
    // The area under the tabs, inside the frame, that the selected page fills.
    QRect clientRect() const;

signals:
    // The user picked another tab.
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutTabs();
    int tabAt(const QPoint& pos) const;

    QStringList titles_;
    QVector<QRect> rects_;
    int current_ = -1;
};

}  // namespace quill
