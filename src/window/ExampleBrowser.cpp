/*
 * Builds a dialog that shows the examples of one folder as an icon grid and reports which one the
 * user picked. The constructor converts the folder name to local 8-bit bytes and asks listExamples
 * for the recipes. It asks exampleThumbnail for each recipe's picture path, makes a square icon
 * from it, and notes on the item whether that path was empty. chosen() reads the current item's
 * name after the dialog closes, and lines() reads the names and missing-picture flags back out of
 * the list.
 */
#include "window/ExampleBrowser.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "studio/Examples.h"

namespace quill {
namespace {

// An item data role one past Qt::UserRole that holds true when exampleThumbnail gave no path;
// lines() reads it back.
constexpr int kNoPicture = Qt::UserRole + 1;

// The picture scaled into a square of side pixels, centred on white; a grey square when the
// example has none.
QIcon thumbnailIcon(const std::string& file, int side) {
    QPixmap square(side, side);
    square.fill(Qt::white);
    QImage image;
    if (file.empty() || !image.load(QFile::decodeName(QByteArray::fromStdString(file)))) {
        square.fill(QColor(220, 220, 220));
        return QIcon(square);
    }
    // KeepAspectRatio fits the longer side to side pixels: a 400x200 image with side 128 becomes
    // 128x64.
    const QImage scaled = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&square);
    // The offsets centre the smaller side: in that example, (128 - 64) / 2 = 32 white rows above
    // and below.
    painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    return QIcon(square);
}

}  // namespace

ExampleBrowser::ExampleBrowser(const QString& folder, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("exampleBrowser"));
    setWindowTitle(tr("Open example"));
    auto* column = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("exampleList"));
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(kThumbnailSide, kThumbnailSide));
    // Each grid cell leaves 24 pixels beside the icon and 32 under it for the wrapped name.
    list_->setGridSize(QSize(kThumbnailSide + 24, kThumbnailSide + 32));
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setWordWrap(true);
    // Room for four columns and two rows of cells plus margins: with side 128, that is 4 * 152 +
    // 24 = 632 by 2 * 160 + 8 = 328.
    list_->setMinimumSize(4 * (kThumbnailSide + 24) + 24, 2 * (kThumbnailSide + 32) + 8);
    const std::string where = QFile::encodeName(folder).toStdString();
    // An empty folder name skips listExamples entirely; the list then stays empty and Open stays
    // disabled.
    for (const ExampleRecipe& e : where.empty() ? std::vector<ExampleRecipe>{} : listExamples(where)) {
        const std::string picture = exampleThumbnail(where, e.name);
        auto* item =
            new QListWidgetItem(thumbnailIcon(picture, kThumbnailSide), QString::fromStdString(e.name));
        item->setData(kNoPicture, picture.empty());
        item->setToolTip(tr("Open the example %1").arg(QString::fromStdString(e.name)));
        list_->addItem(item);
    }
    // Selecting the first row lets Open work at once, and chosen() is never empty while there are
    // examples.
    if (list_->count() > 0) list_->setCurrentRow(0);
    column->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Open)->setEnabled(list_->count() > 0);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating an item accepts the dialog as Open does; that item is then current, so chosen()
    // returns it.
    connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
}

QString ExampleBrowser::chosen() const {
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->text() : QString();
}

QStringList ExampleBrowser::lines() const {
    QStringList out;
    for (int i = 0; i < list_->count(); ++i) {
        const QListWidgetItem* item = list_->item(i);
        out << (item->data(kNoPicture).toBool() ? item->text() + QStringLiteral(" (no picture)")
                                                : item->text());
    }
    return out;
}

}  // namespace quill
