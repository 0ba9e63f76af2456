#include "messages/MessageTableViewCell.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QTransform>
#include <QtMath>

#include "core/JsonText.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/TextLines.h"
#include "ui/Theme.h"

namespace messages {

const QString MessageTableViewCell::kIdentifier = QStringLiteral("MessageTableViewCell");

namespace {
constexpr int kClosedCard = MessageTableViewCell::kClosedHeight - MessageTableViewCell::kCardGap;
constexpr int kArrowSize = 14;
constexpr int kTurnMs = 250;

platform::PlainLabel* tagged(QWidget* parent, const char* name, int tag, qreal size,
                             quint32 colour) {
    auto* label = new platform::PlainLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty("tag", tag);
    label->setFont(ui::theme::font(size));
    label->setTextColor(colour);
    return label;
}
}  // namespace

MessageTableViewCell::MessageTableViewCell(QWidget* parent)
    : platform::TableViewCell(kIdentifier, parent) {
    setObjectName(kIdentifier);
    setBackgroundColor(ui::theme::hex(ui::theme::kBackground));
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    cardView = ui::theme::filledView(content, QStringLiteral("cardView"), Qt::white);
    cardView->setProperty("tag", 90);
    lineView = ui::theme::filledView(content, QStringLiteral("lineView"),
                                     ui::theme::hex(ui::theme::kHairline));
    lineView->setProperty("tag", 80);
    titleLabel = tagged(content, "titleLabel", 10, 15, ui::theme::kText);
    timeLabel = tagged(content, "timeLabel", 11, 11, ui::theme::kSecondaryText);
    timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summaryLabel = tagged(content, "summaryLabel", 13, 13, ui::theme::kRowTitle);
    readLabel = tagged(content, "readLabel", 12, 11, ui::theme::kSecondaryText);
    arrowView = new QLabel(content);
    arrowView->setObjectName(QStringLiteral("arrowView"));
    arrowView->setProperty("tag", 100);
    arrowView->setAlignment(Qt::AlignCenter);
    setArrowTurned(false, false);
    content->installEventFilter(this);
    layoutCard();
}

bool MessageTableViewCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == contentView() && event->type() == QEvent::Resize) {
        layoutCard();
    }
    return platform::TableViewCell::eventFilter(watched, event);
}

int MessageTableViewCell::contentHeight(const QString& content) {
    // The label's own line rule, so an unbroken text is measured as it is drawn.
    return platform::textlines::height(content, ui::theme::font(13), kMeasureWidth);
}

int MessageTableViewCell::openHeight(const QString& content) {
    return kContentTop + contentHeight(content) + 30;
}

void MessageTableViewCell::configure(const QJsonObject& message, bool read, bool open) {
    titleLabel->setText(core::jsonText(message, "title"));
    timeLabel->setText(core::jsonText(message, "cdate"));
    readLabel->setText(read ? QStringLiteral("已读") : QStringLiteral("未读"));
    readLabel->setTextColor(read ? ui::theme::kSecondaryText : ui::theme::kAccent);
    m_summary = core::jsonText(message, "summary").section(QLatin1Char('\n'), 0, 0);
    removeContentLabel();
    if (open) {
        contentLabel = tagged(contentView(), "contentLabel", 60, 13, ui::theme::kCaption);
        contentLabel->setWordWrap(true);
        contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        contentLabel->setText(core::jsonText(message, "content"));
        m_contentHeight = contentHeight(contentLabel->text());
        contentLabel->show();
    }
    setArrowTurned(open, false);
    layoutCard();
}

void MessageTableViewCell::setArrowTurned(bool turned, bool animated) {
    const qreal from = m_arrowRotation;
    const qreal to = turned ? 180 : 0;
    const QPixmap arrow =
        platform::imageNamed(QStringLiteral("qx_message_arrow_down"))
            .scaled(kArrowSize, kArrowSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto apply = [this, arrow](qreal angle) {
        m_arrowRotation = angle;
        arrowView->setPixmap(arrow.isNull() ? arrow
                                            : arrow.transformed(QTransform().rotate(angle),
                                                                Qt::SmoothTransformation));
    };
    if (!animated || qFuzzyCompare(from + 1, to + 1)) {
        apply(to);
        return;
    }
    platform::Animation::run(kTurnMs, this,
                             [apply, from, to](qreal p) { apply(from + (to - from) * p); });
}

QWidget* MessageTableViewCell::viewWithTag(int tag) const {
    switch (tag) {
        case 10:
            return titleLabel;
        case 11:
            return timeLabel;
        case 12:
            return readLabel;
        case 13:
            return summaryLabel;
        case 60:
            return contentLabel;
        case 80:
            return lineView;
        case 90:
            return cardView;
        case 100:
            return arrowView;
        default:
            return nullptr;
    }
}

void MessageTableViewCell::prepareForReuse() {
    // A reused row never carries an earlier row's full text.
    removeContentLabel();
    setArrowTurned(false, false);
    platform::TableViewCell::prepareForReuse();
}

void MessageTableViewCell::removeContentLabel() {
    if (contentLabel) {
        contentLabel->hide();
        contentLabel->deleteLater();
        contentLabel = nullptr;
    }
    m_contentHeight = 0;
}

void MessageTableViewCell::resizeEvent(QResizeEvent* event) {
    platform::TableViewCell::resizeEvent(event);
    layoutCard();
}

void MessageTableViewCell::layoutCard() {
    // The screen's width until the table has sized the row.
    const int w = contentView()->width() > 0 ? contentView()->width()
                                             : platform::Device::screenSize().width();
    const bool open = !contentLabel.isNull();
    const int card = open ? kContentTop + m_contentHeight + 30 - kCardGap : kClosedCard;
    cardView->setGeometry(0, 0, w, card);
    lineView->setGeometry(0, card, w, 1);
    titleLabel->setGeometry(20, 12, w - 170, 22);
    timeLabel->setGeometry(w - 150, 12, 130, 22);
    summaryLabel->setGeometry(20, 36, w - 60, 20);
    summaryLabel->setText(
        summaryLabel->fontMetrics().elidedText(m_summary, Qt::ElideRight, summaryLabel->width()));
    readLabel->setGeometry(20, 58, 60, 16);
    arrowView->setGeometry(w - 20 - kArrowSize, 59, kArrowSize, kArrowSize);
    if (open) {
        contentLabel->setGeometry(20, kContentTop, w - 40, m_contentHeight);
        contentLabel->raise();
    }
}

}  // namespace messages
