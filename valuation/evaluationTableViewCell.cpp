/*
 * Lays out one record row and fills it from a model. Positions are computed once, in the
 * constructor, from the screen width; setModel then changes just texts, pictures and visibility,
 * so a row can be reused for another record. Taps go two ways: the thumbnail opens the photo
 * browser from the row itself, while the trash button hands the record's number to the delegate.
 */
#include "valuation/evaluationTableViewCell.h"

#include <QLabel>
#include <QPushButton>

#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "platform/TableView.h"
#include "platform/TapRecognizer.h"
#include "ui/PhotoBrowser.h"
#include "ui/Theme.h"
#include "valuation/evaluationCellDelegate.h"

namespace valuation {

namespace {
constexpr int kMaxBrowserPhotos = 4;
}  // namespace

// The cast gives null both when the table has no row to reuse and when the row is of another
// class; either way a new cell is made. The caller still has to set the model and the delegate.
evaluationTableViewCell* evaluationTableViewCell::cellWithTableView(platform::TableView* table) {
    if (auto* cell = qobject_cast<evaluationTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(kIdentifier))) {
        return cell;
    }
    return new evaluationTableViewCell;
}

// The identifier does more than serve reuse: setModel compares it with kIdentifier to decide
// whether the trash button shows, so a row of another kind must pass its own identifier here.
evaluationTableViewCell::evaluationTableViewCell(const QString& identifier, QWidget* parent)
    : platform::TableViewCell(identifier, parent) {
    setObjectName(QStringLiteral("evaluationTableViewCell"));
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(ui::theme::hex(ui::theme::kBackground));
    const int w = platform::Device::screenSize().width();
    card = ui::theme::filledView(contentView(), QStringLiteral("card"), Qt::white);
    card->setGeometry(0, 0, w, kCardHeight);
    const QColor grey = ui::theme::hex(ui::theme::kSecondaryText);
    numberLabel = label(QStringLiteral("numberLabel"), 10, grey, Qt::AlignLeft | Qt::AlignVCenter);
    numberLabel->setGeometry(15, 15, w - 80, 15);
    // The label ends 8 pixels before the status: on a screen 375 wide it is 252 wide, from 15 to
    // 267, and the status starts at 275.
    infoLabel = label(QStringLiteral("infoLabel"), 15, Qt::black, Qt::AlignLeft | Qt::AlignVCenter);
    // Ends before the status beside it (at w - 100), with room between the two.
    infoLabel->setGeometry(15, 30, w - 100 - 8 - 15, 45);
    // The thumbnail lies over the area of infoLabel, from the same left edge, so setModel shows
    // one of the two and hides the other.
    roomInfoImage = new platform::RemoteImageView(card);
    roomInfoImage->setObjectName(QStringLiteral("roomInfoImage"));
    roomInfoImage->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFill);
    roomInfoImage->setStyleSheet(QStringLiteral("border: 1px solid %1;").arg(grey.name()));
    roomInfoImage->setGeometry(15, 45, 45, 45);
    roomInfoImage->setAccessibleName(QStringLiteral("房本照片"));
    connect(platform::TapRecognizer::attachControl(roomInfoImage), &platform::TapRecognizer::tapped,
            this, [this] { clickImage(); });
    statuLabel = label(QStringLiteral("statuLabel"), 13, ui::theme::hex(ui::theme::kAlertRed),
                       Qt::AlignRight | Qt::AlignVCenter);
    statuLabel->setGeometry(w - 100, 30, 70, 45);
    auto* arrow = new QLabel(card);
    arrow->setPixmap(platform::imageNamed(QStringLiteral("right-1")));
    arrow->setScaledContents(true);
    arrow->setGeometry(w - 25, 46, 12, 12);
    timeLabel = label(QStringLiteral("timeLabel"), 10, grey, Qt::AlignRight | Qt::AlignVCenter);
    timeLabel->setGeometry(10, 80, w - 20, 15);
    deleteButton = new QPushButton(card);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    deleteButton->setAccessibleName(QStringLiteral("删除"));
    deleteButton->setIcon(QIcon(platform::imageNamed(QStringLiteral("Trash_Icon"))));
    deleteButton->setFlat(true);
    deleteButton->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
    deleteButton->setGeometry(w - 40, 0, 40, 40);
    // The number is read from m_model at the moment of the click, so a reused row sends its
    // current record's number. Without a delegate the click does nothing. The delegate is a plain
    // pointer, so it must outlive the row or be reset.
    connect(deleteButton, &QPushButton::clicked, this, [this] {
        if (m_delegate) {
            m_delegate->deleteCellAction(m_model.acode);
        }
    });
}

// The label becomes a child of card, which owns it, so card must be created before the first call.
QLabel* evaluationTableViewCell::label(const QString& name, int size, const QColor& colour,
                                       Qt::Alignment align) {
    auto* l = new platform::PlainLabel(card);
    l->setObjectName(name);
    l->setFont(ui::theme::font(size));
    l->setAlignment(align);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return l;
}

// The button spans 122 to 152 from the card's top, below the 105 of kCardHeight. A row that uses
// it has to make its card taller, or the button is clipped away.
QPushButton* evaluationTableViewCell::actionButton(const QString& name, const QString& title) {
    auto* button = new QPushButton(title, card);
    button->setObjectName(name);
    button->setAccessibleName(title);
    button->setFont(ui::theme::font(13));
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: %1; border: none; "
                       "border-radius: 6px; }")
            .arg(ui::theme::hex(ui::theme::kAccent).name()));
    const int w = platform::Device::screenSize().width();
    button->setGeometry(w - 95, 122, 80, 30);
    return button;
}

// Photos take precedence over the address: with at least one photo the first becomes the thumbnail
// and the address is cleared and hidden. The trash button follows the row's identifier, not the
// model's status, so a record must be given to a row of the right kind.
void evaluationTableViewCell::setModel(const evaluationModel& model) {
    m_model = model;
    const bool photos = !model.imgs.isEmpty();
    infoLabel->setVisible(!photos);
    infoLabel->setText(photos ? QString() : model.address);
    roomInfoImage->setVisible(photos);
    if (photos) {
        roomInfoImage->setImageURL(QUrl(model.imgs.first()));
    } else {
        roomInfoImage->setImage(QImage());
    }
    // Only finished and failed requests can be deleted.
    deleteButton->setVisible(reuseIdentifier() != kIdentifier);
    numberLabel->setText(QStringLiteral("评估编号：%1").arg(model.acode));
    statuLabel->setText(model.statusname);
    timeLabel->setText(model.ctime);
}

// A shorter list comes back whole: six photos give the first four, two give both, none gives an
// empty list.
QStringList evaluationTableViewCell::browserPhotos() const {
    return m_model.imgs.mid(0, kMaxBrowserPhotos);
}

// Opens at index 0, the photo the thumbnail shows. The method is public and can be called for a
// record without photos, hence the check.
void evaluationTableViewCell::clickImage() {
    if (!m_model.imgs.isEmpty()) {
        ui::PhotoBrowser::open(this, browserPhotos(), 0);
    }
}

}  // namespace valuation
