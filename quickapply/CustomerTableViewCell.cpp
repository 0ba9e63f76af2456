/*
 * Shows a customer as a painted circle with an initial, a name and an order count. The constructor
 * creates the three views without a position, resizeEvent places them from the cell's current
 * width, and setInfo fills them all, so a reused cell keeps nothing of the previous customer. The
 * circle is a private widget of its own because its letter is painted and has to be announced to
 * assistive technology separately.
 */
#include "quickapply/CustomerTableViewCell.h"

#include <QPainter>

#include "core/JsonText.h"
#include "platform/DisplayText.h"
#include "platform/DrawnText.h"
#include "platform/PlainLabel.h"
#include "ui/Theme.h"

namespace quickapply {

const QString CustomerTableViewCell::kIdentifier = QStringLiteral("CustomerTableViewCell");

namespace {

// A circle with a 2-point ring, holding the customer's first character (a drawn text for
// assistive technology).
class CustomerBadge : public QWidget, public platform::DrawnText {
public:
    explicit CustomerBadge(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("badge"));
        setProperty("tag", 12);
    }
    // The letter is not held by a label, so a change needs both a repaint and a notice that the
    // drawn texts differ.
    void setInitial(const QString& initial) {
        m_initial = initial;
        update();
        platform::DrawnText::textsChanged(this);
    }
    QList<Item> drawnTexts() const override { return {{m_initial, rect()}}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is 2 wide and centred on the outline, so the circle is drawn 1 pixel inside each
        // edge. In a 40 pixel badge it spans 1 to 39 and the ring reaches exactly to the border
        // instead of being clipped.
        const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(ui::theme::hex(CustomerTableViewCell::kRingColor), 2));
        p.setBrush(ui::theme::hex(ui::theme::kAccent, 0.08));
        p.drawEllipse(circle);
        // Text is drawn with the pen too, so the ring's pen has to be replaced first.
        p.setPen(ui::theme::hex(ui::theme::kAccent));
        p.setFont(ui::theme::font(16));
        p.drawText(rect(), Qt::AlignCenter, m_initial);
    }

private:
    QString m_initial;
};

}  // namespace

CustomerTableViewCell::CustomerTableViewCell(QWidget* parent) : TableViewCell(kIdentifier, parent) {
    setObjectName(kIdentifier);
    badge = new CustomerBadge(contentView());
    nameLabel = new platform::PlainLabel(contentView());
    nameLabel->setObjectName(QStringLiteral("realname"));
    nameLabel->setProperty("tag", 10);
    nameLabel->setFont(ui::theme::font(15));
    nameLabel->setTextColor(ui::theme::hex(ui::theme::kText));
    countLabel = new platform::PlainLabel(contentView());
    countLabel->setObjectName(QStringLiteral("ordernum"));
    countLabel->setProperty("tag", 11);
    countLabel->setFont(ui::theme::font(13));
    countLabel->setTextColor(ui::theme::hex(ui::theme::kSecondaryText));
    countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CustomerTableViewCell::setInfo(const QJsonObject& record) {
    // A name the consultant typed: an override inside it cannot turn the row round.
    const QString name = platform::withoutDirectionControls(core::jsonText(record, "realname"));
    nameLabel->setText(name);
    // The cast relies on the constructor having stored a CustomerBadge in the public QWidget
    // pointer; any other widget put there would break it. The initial comes from the cleaned name,
    // so it cannot be a direction control.
    static_cast<CustomerBadge*>(badge)->setInitial(platform::initialOf(name));
    countLabel->setText(QStringLiteral("共%1个订单").arg(core::jsonText(record, "ordernum")));
}

void CustomerTableViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    const int w = width();
    // Centred in the row: (64 - 40) / 2 puts the badge at y 12.
    badge->setGeometry(15, (kHeight - kBadgeSize) / 2, kBadgeSize, kBadgeSize);
    nameLabel->setGeometry(15 + kBadgeSize + 12, 0, w - 200, kHeight);
    // Fixed to the right edge: at a width of 375 it runs from 240 to 360, leaving a margin of 15.
    countLabel->setGeometry(w - 135, 0, 120, kHeight);
}

}  // namespace quickapply
