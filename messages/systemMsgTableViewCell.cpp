/*
 * Lays out one message as time, logo, tail and text bubble, and works out the row height from the
 * same arithmetic. setInfoDict measures the text, stores the bubble height and then places the
 * views; resizeEvent repeats the placing from that stored height. heightForInfo reaches the same
 * row height from the message alone, so a table can ask for it before a cell exists.
 */
#include "messages/systemMsgTableViewCell.h"

#include <QLabel>
#include <QtMath>

#include "core/Global.h"
#include "core/JsonText.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RoundImageView.h"
#include "platform/TableView.h"
#include "ui/Theme.h"
#include "ui/VKTLabel.h"

namespace messages {

const QString systemMsgTableViewCell::kIdentifier = QStringLiteral("systemCell");

namespace {
constexpr int kMeasureBound = 500;
constexpr int kTextIndent = 10;  // the bubble's text stays this far from either edge

int screenWidth() {
    return platform::Device::screenSize().width();
}
}  // namespace

systemMsgTableViewCell* systemMsgTableViewCell::cellWithTableView(platform::TableView* table) {
    // A null table, an empty pool and a cell of another type all end in a new cell, which is
    // created without a parent.
    auto* cell = table ? qobject_cast<systemMsgTableViewCell*>(
                             table->dequeueReusableCellWithIdentifier(kIdentifier))
                       : nullptr;
    return cell ? cell : new systemMsgTableViewCell;
}

systemMsgTableViewCell::systemMsgTableViewCell(QWidget* parent)
    : platform::TableViewCell(kIdentifier, parent) {
    setObjectName(QStringLiteral("systemMsgTableViewCell"));
    setupSubviews();
}

void systemMsgTableViewCell::setupSubviews() {
    QWidget* content = contentView();
    timeLabel = new platform::PlainLabel(content);
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    timeLabel->setFont(ui::theme::font(9));
    timeLabel->setTextColor(ui::theme::kSystemLightGrey);
    timeLabel->setAlignment(Qt::AlignCenter);

    headerImage = new platform::RoundImageView(content);
    headerImage->setObjectName(QStringLiteral("headerImage"));
    headerImage->setImage(platform::imageNamed(QStringLiteral("qxgw_logo_about")));

    leftImage = new QLabel(content);
    leftImage->setObjectName(QStringLiteral("leftImage"));
    leftImage->setPixmap(platform::imageNamed(QStringLiteral("system_message2_bg")));
    leftImage->setScaledContents(true);

    contentLabel = new ui::VKTLabel(content);
    contentLabel->setObjectName(QStringLiteral("contentLabel"));
    contentLabel->setFont(ui::theme::font(15));
    contentLabel->setTextColor(Qt::black);
    contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    contentLabel->setWordWrap(true);
    contentLabel->setContentsMargins(kTextIndent, 0, kTextIndent, 0);
    contentLabel->setStyleSheet(
        QStringLiteral("QLabel#contentLabel { background: white; color: black; border: 1px solid "
                       "%1; border-radius: 5px; }")
            .arg(ui::theme::css(ui::theme::kBubbleBorder)));
    // The tail was created before the label and would lie beneath it. Raised, it covers the
    // bubble's left border at the point where they overlap: it spans 59 to 66 and the bubble
    // starts at 65.
    leftImage->raise();
    // Places the views once before any message is set, using the initial bubble height of 40.
    layoutSubviews();
}

int systemMsgTableViewCell::contentHeight(const QString& content) {
    // On a screen 375 wide the text is measured at 275. Rounding up keeps a fraction from being
    // lost: 40.2 becomes 41.
    const QSizeF size = core::Global::heightForContent(
        content, ui::theme::font(17), QSizeF(screenWidth() - kBubbleInset, kMeasureBound));
    return qCeil(size.height());
}

int systemMsgTableViewCell::heightForInfo(const QJsonObject& message) {
    // The 5 added here is the same as in setInfoDict. If only one of them changed, the row and its
    // bubble would no longer match.
    return rowHeight(contentHeight(core::jsonText(message, "content")) + 5);
}

// The logo's share is 35 + 40 + 5 = 80, so a bubble of 25 gives 80 and one of 100 gives 135. The
// bubble starts to decide above a height of 45.
int systemMsgTableViewCell::rowHeight(int bubbleHeight) {
    // A one-line bubble is shorter than the round logo beside it; the row keeps the whole logo.
    return qMax(kBubbleY + bubbleHeight, kBubbleY + kLogoSize + 5);
}

// Missing, empty or non-numeric text gives 0, which therefore cannot serve as a real id: the
// screen's delete refuses a bubble tagged 0.
qint64 systemMsgTableViewCell::messageId(const QJsonObject& message) {
    bool ok = false;
    const qint64 id = core::jsonText(message, "msgid").trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

void systemMsgTableViewCell::setInfoDict(const QJsonObject& message) {
    m_infoDict = message;
    timeLabel->setText(core::jsonText(message, "cdate"));
    contentLabel->setText(core::jsonText(message, "content"));
    // Has to be set before layoutSubviews, which reads it for the bubble's frame.
    m_bubbleHeight = contentHeight(contentLabel->text()) + 5;
    // The tag is rewritten for each message a recycled cell shows. The screen compares it with the
    // id in a delete notice, so a stale tag would let the wrong message be deleted.
    contentLabel->setTag(messageId(message));
    m_cellHeight = rowHeight(m_bubbleHeight);
    layoutSubviews();
}

void systemMsgTableViewCell::resizeEvent(QResizeEvent* event) {
    platform::TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void systemMsgTableViewCell::layoutSubviews() {
    // Uses the screen's width and not the cell's, to agree with the width contentHeight measured
    // with.
    const int w = screenWidth();
    timeLabel->setGeometry(0, 15, w, 15);
    headerImage->setGeometry(10, kBubbleY, kLogoSize, kLogoSize);
    contentLabel->setGeometry(kBubbleX, kBubbleY, w - kBubbleInset, m_bubbleHeight);
    // The tail overlaps the bubble's border by a point, so the two read as one shape.
    leftImage->setGeometry(59, 45, 7, 14);
}

}  // namespace messages
