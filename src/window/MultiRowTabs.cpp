/*
 * Lays tab titles out in wrapped rows, paints them with the current style, and turns left clicks
 * into selection changes. setTabs, resizes, and font or style changes all rerun layoutTabs. That
 * call rebuilds rects_ and resizes every direct child widget to clientRect(). paintEvent and tabAt
 * index rects_ by tab, so rects_ must stay in step with titles_. current_ is -1 when no tab is
 * selected, and only a mouse click emits currentChanged.
 */
#include "window/MultiRowTabs.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

namespace quill {
MultiRowTabs::MultiRowTabs(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void MultiRowTabs::setTabs(const QStringList& titles) {
    titles_ = titles;
    // A selection past the new end moves to the last tab; an empty list gives -1.
    if (current_ >= count()) current_ = count() - 1;
    layoutTabs();
}

void MultiRowTabs::setCurrentIndex(int index) {
    // Any out-of-range index, including values below -1, clears the selection instead of failing.
    if (index < -1 || index >= count()) index = -1;
    if (index == current_) return;
    current_ = index;
    update();
}

QRect MultiRowTabs::tabRect(int index) const {
    return index >= 0 && index < rects_.size() ? rects_[index] : QRect();
}

int MultiRowTabs::rowsHeight() const {
    int bottom = 0;
    // bottom() is y+height-1, hence the +1; with no tabs the height is 0.
    for (const QRect& r : rects_) bottom = std::max(bottom, r.bottom() + 1);
    return bottom;
}

QRect MultiRowTabs::clientRect() const {
    constexpr int kFrame = 1;
    // One-pixel frame on each edge: width 200, height 300 and rows 40 give (1, 41, 198, 258).
    return QRect(kFrame, rowsHeight() + kFrame, width() - 2 * kFrame, height() - rowsHeight() - 2 * kFrame);
}

// A tab's natural size, measured as the style measures the tabs of a QTabBar.
QSize MultiRowTabs::tabSizeHint(int index) const {
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.text = titles_[index];
    opt.shape = QTabBar::RoundedNorth;
    const QFontMetrics fm(font());
    const QSize text = fm.size(Qt::TextShowMnemonic, titles_[index]);
    const QSize contents(text.width() + style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this),
                         fm.height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this));
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, contents, this);
}

// Tabs fill a row left to right until the next one would not fit, then a new row starts;
// the tabs of each row share the row's spare width so that the rows end flush.
void MultiRowTabs::layoutTabs() {
    rects_.clear();
    QVector<QVector<int>> rows(1);
    int used = 0;
    int rowHeight = 0;
    for (int i = 0; i < count(); ++i) {
        const QSize natural = tabSizeHint(i);
        rowHeight = std::max(rowHeight, natural.height());
        // A row never breaks before its first tab, so a tab wider than the widget still gets a row
        // of its own.
        if (!rows.last().isEmpty() && used + natural.width() > width()) {
            rows.append(QVector<int>());
            used = 0;
        }
        rows.last().append(i);
        used += natural.width();
    }
    rects_.resize(count());
    for (int r = 0; r < rows.size(); ++r) {
        int natural = 0;
        for (int i : rows[r]) natural += tabSizeHint(i).width();
        // With an over-wide tab the spare is 0, and the last-tab rule below shrinks it to the
        // width.
        const int spare = std::max(0, width() - natural);
        int x = 0;
        for (int k = 0; k < rows[r].size(); ++k) {
            const int i = rows[r][k];
            // Spare width is split evenly and the last tab takes whatever remains, so rounding
            // leftovers still end flush. For width 100 and tabs of 30 and 40, spare is 30, the
            // first tab is 45 wide and the last 55.
            int w = tabSizeHint(i).width() + spare / static_cast<int>(rows[r].size());
            if (k == rows[r].size() - 1) w = width() - x;
            // Every row uses the tallest tab's height, so row r starts at r*rowHeight.
            rects_[i] = QRect(x, r * rowHeight, w, rowHeight);
            x += w;
        }
    }
    // Pages are the direct child widgets; each one is refitted whenever the rows change.
    for (QWidget* page : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) page->setGeometry(clientRect());
    update();
}

int MultiRowTabs::tabAt(const QPoint& pos) const {
    for (int i = 0; i < rects_.size(); ++i)
        if (rects_[i].contains(pos)) return i;
    return -1;
}

void MultiRowTabs::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts one pixel above the rows' bottom, so its top line lies under the tabs' last
    // pixel row.
    frame.rect = QRect(0, rowsHeight() - 1, width(), height() - rowsHeight() + 1);
    frame.shape = QTabBar::RoundedNorth;
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab opt;
        opt.initFrom(this);
        opt.rect = rects_[i];
        opt.text = titles_[i];
        opt.shape = QTabBar::RoundedNorth;
        opt.position = QStyleOptionTab::Middle;
        if (i == current_) opt.state |= QStyle::State_Selected;
        if (i == current_) opt.selectedPosition = QStyleOptionTab::NotAdjacent;
        // Some styles draw a selected tab reaching down into the page; it may only
        // overlap the frame's top line, so that it joins the page without covering it.
        painter.setClipRect(rects_[i].adjusted(0, 0, 0, 1));
        painter.drawControl(QStyle::CE_TabBarTab, opt);
    }
}

void MultiRowTabs::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int i = tabAt(event->position().toPoint());
    // Clicks outside every tab or on the current tab change nothing and emit nothing.
    if (i < 0 || i == current_) return;
    current_ = i;
    update();
    emit currentChanged(i);
}

void MultiRowTabs::resizeEvent(QResizeEvent*) {
    layoutTabs();
}

void MultiRowTabs::changeEvent(QEvent* event) {
    // Font or style changes alter tabSizeHint, so the rows are rebuilt before the base class
    // handles the event.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) layoutTabs();
    QWidget::changeEvent(event);
}

}  // namespace quill
