/*
 * Lays out and refreshes what the conversation's message rows have in common: portrait, name,
 * sending state, and a content view that subclasses fill. setDataModel stores the message in
 * m_model and then updates the other parts from it; prepareForReuse empties the row before its
 * next message. Subclasses give their size through contentSize, which both layoutCell and
 * rowHeight use. Long presses and taps on a failed state leave as signals with the message's id,
 * read from m_model at the time they fire.
 */
#include "kits/im/views/RCMessageCell.h"

#include <QMouseEvent>
#include <QPointer>

#include "kits/im/RCIM.h"
#include "kits/im/views/RCKitStyle.h"
#include "platform/DisplayText.h"
#include "platform/PlainLabel.h"
#include "platform/RetireWidget.h"
#include "platform/Timer.h"

namespace kits::im {

namespace {
// The sending state under a message; a tap on it (press and release on it) is reported, and it
// keeps the press from the row, so a tap on "发送失败" never starts the row's long press.
class RCStatusLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    // Qt sends a double-click event in place of the second press, so without this the second of
    // two quick taps would be lost.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool tap = m_pressed && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
        // Cleared before the signal, which comes last: a slot may replace this label while its
        // event is still running, so nothing here touches the label afterwards.
        m_pressed = false;
        event->accept();
        if (tap) {
            Q_EMIT tapped();
        }
    }

private:
    bool m_pressed = false;
};
}  // namespace

RCMessageCell::RCMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    // The conversation's grey shows between the bubbles.
    setBackgroundColor(style::color(style::kChatBackground));
    auto* portrait = new RCRoundedLabel(contentView());
    portrait->setFill(style::color(style::kPortrait), -1);
    portraitImageView = portrait;
    portraitImageView->setObjectName(QStringLiteral("portraitImageView"));
    portraitImageView->setAlignment(Qt::AlignCenter);
    style::setLabelStyle(portraitImageView, style::kPortraitTextSize, 0xFFFFFF);
    nicknameLabel = new platform::PlainLabel(contentView());  // a long name cut with "…"
    nicknameLabel->setObjectName(QStringLiteral("nicknameLabel"));
    style::setLabelStyle(nicknameLabel, style::kNameSize, style::kNameText);
    messageContentView = new QWidget(contentView());
    messageContentView->setObjectName(QStringLiteral("messageContentView"));
    replaceStatusViews();
    m_pressTimer = new platform::Timer(this);
    // One press gives at most one long press; the release stops the timer if it comes sooner.
    m_pressTimer->setSingleShot(true);
    m_pressTimer->setInterval(kLongPressMs);
    connect(m_pressTimer, &platform::Timer::timeout, this, &RCMessageCell::longPress);
}

// Puts fresh status views in place of the current ones. The new ones are hidden and have no
// geometry, so they stay unseen until refreshStatus and layoutCell have run.
void RCMessageCell::replaceStatusViews() {
    // The old ones may be inside their own event (a tap on the status).
    for (QWidget* old : {static_cast<QWidget*>(statusView), static_cast<QWidget*>(receiptView),
                         messageFailedStatusView}) {
        if (old) {
            platform::retireWidget(old);
        }
    }
    auto* status = new RCStatusLabel(contentView());
    connect(status, &RCStatusLabel::tapped, this, &RCMessageCell::statusTapped);
    statusView = status;
    statusView->setObjectName(QStringLiteral("statusView"));
    statusView->setTextFormat(Qt::PlainText);
    style::setLabelStyle(statusView, style::kStatusSize, style::kStatusText);
    receiptView = new QLabel(contentView());
    receiptView->setObjectName(QStringLiteral("receiptView"));
    receiptView->setTextFormat(Qt::PlainText);
    style::setLabelStyle(receiptView, style::kStatusSize, style::kStatusText);
    messageFailedStatusView = new QWidget(contentView());
    // Hidden explicitly, because a child that was never hidden would appear when its parent is
    // first shown.
    statusView->hide();
    receiptView->hide();
    messageFailedStatusView->hide();
}

// The model is stored first, as each later step reads it. layoutCell is virtual and asks
// contentSize, so a subclass must have its content measured before it calls this.
void RCMessageCell::setDataModel(const RCMessage& model) {
    m_model = model;
    showPortrait();
    nicknameLabel->setVisible(!isSent());
    refreshStatus();
    layoutCell();
}

// Shows the sender's id at once and swaps in the profile's name when the source answers. With no
// source, no sender or an empty name, the id and its initial stay.
void RCMessageCell::showPortrait() {
    const QString userId = m_model.senderUserId;
    const QString shownId = platform::withoutDirectionControls(userId);
    portraitImageView->setText(platform::initialOf(shownId));
    // A reused row would otherwise keep the name of its former sender here.
    portraitImageView->setToolTip(QString());
    nicknameLabel->setText(shownId);
    portraitImageView->show();
    RCIMUserInfoDataSource* source = RCIM::shared()->userInfoDataSource();
    if (!source || userId.isEmpty()) {
        return;
    }
    // The answer may come after the row is deleted, so the callback holds a guarded pointer. It
    // compares the raw sender id, not the shown text, with the current model.
    QPointer<RCMessageCell> self(this);
    source->getUserInfoWithUserId(userId, [self, userId](const RCUserInfo& info) {
        // The row may show another message by now.
        if (!self || self->m_model.senderUserId != userId || info.name.isEmpty()) {
            return;
        }
        const QString name = platform::withoutDirectionControls(info.name);
        self->nicknameLabel->setText(name);
        self->portraitImageView->setText(platform::initialOf(name));
        self->portraitImageView->setToolTip(name);
    });
}

// Sending shows "发送中", failed shows "发送失败" with a hand cursor, and read shows "已读"; a message in
// another state, or a received one, shows none of them. The states exclude each other, so the two
// labels can share one place beside the content.
void RCMessageCell::refreshStatus() {
    if (!statusView) {
        return;
    }
    const bool sent = isSent();
    const bool failed = sent && m_model.sentStatus == SentStatus_FAILED;
    statusView->setVisible(sent && (m_model.sentStatus == SentStatus_SENDING || failed));
    statusView->setText(failed ? QStringLiteral("发送失败") : QStringLiteral("发送中"));
    statusView->setAccessibleDescription(failed ? QStringLiteral("点按重发") : QString());
    if (failed) {
        statusView->setCursor(Qt::PointingHandCursor);
    } else {
        statusView->unsetCursor();
    }
    receiptView->setVisible(sent && m_model.sentStatus == SentStatus_READ);
    receiptView->setText(QStringLiteral("已读"));
}

// With no override the content takes no room, and the row is as high as its portrait or name
// requires.
QSize RCMessageCell::contentSize(int width) const {
    Q_UNUSED(width);
    return {0, 0};
}

int RCMessageCell::rowHeight(int width) const {
    return rowHeightFor(isSent(), contentSize(width).height());
}

// The one formula for row heights, shared by built rows and by measuring without a row. Received
// content 90 high needs kNameHeight + 90, a sent one just 90; the portrait sets the minimum, and a
// margin is added above and below.
int RCMessageCell::rowHeightFor(bool sent, int contentHeight) {
    const int name = sent ? 0 : kNameHeight;
    return qMax(kPortraitSide, name + contentHeight) + 2 * kMargin;
}

int RCMessageCell::maxContentWidth(int width) {
    // Leaves a portrait and its margins free on both sides, so long content stops short of the
    // opposite edge. A very narrow or zero width still gives 60.
    return qMax(60, width - 2 * (kPortraitSide + 2 * kMargin));
}

int RCMessageCell::rowWidth() const {
    // Until the content view has been given a width, the row's own width stands in for it.
    return contentView()->width() > 0 ? contentView()->width() : width();
}

// Sent rows are placed from the right edge inwards, received ones from the left with the name
// above the content.
void RCMessageCell::layoutCell() {
    const int width = rowWidth();
    const QSize content = contentSize(width);
    if (isSent()) {
        portraitImageView->setGeometry(width - kMargin - kPortraitSide, kMargin, kPortraitSide,
                                       kPortraitSide);
        messageContentView->setGeometry(width - 2 * kMargin - kPortraitSide - content.width(),
                                        kMargin, content.width(), content.height());
        // Both labels end 2 before the content: with the content at x 200, the status covers 148
        // to 198 and the receipt 170 to 198.
        statusView->setGeometry(messageContentView->x() - 52, kMargin, 50, 16);
        receiptView->setGeometry(messageContentView->x() - 30, kMargin, 28, 16);
    } else {
        portraitImageView->setGeometry(kMargin, kMargin, kPortraitSide, kPortraitSide);
        // Raised by 4 into the margin, which leaves a gap of 4 between the name and the content
        // below it.
        nicknameLabel->setGeometry(2 * kMargin + kPortraitSide, kMargin - 4, 200, kNameHeight);
        messageContentView->setGeometry(2 * kMargin + kPortraitSide, kMargin + kNameHeight,
                                        content.width(), content.height());
    }
}

void RCMessageCell::resizeEvent(QResizeEvent* event) {
    platform::TableViewCell::resizeEvent(event);
    // Sent rows hang from the right edge, so a new width moves their portrait, content and status.
    layoutCell();
}

void RCMessageCell::mousePressEvent(QMouseEvent* event) {
    m_pressTimer->start();
    platform::TableViewCell::mousePressEvent(event);
}

void RCMessageCell::mouseReleaseEvent(QMouseEvent* event) {
    m_pressTimer->stop();
    platform::TableViewCell::mouseReleaseEvent(event);
}

bool RCMessageCell::showsFailedStatus() const {
    // isHidden tells only whether the label itself was hidden, so the answer does not depend on
    // the window being on screen.
    return statusView && !statusView->isHidden() && isSent() &&
           m_model.sentStatus == SentStatus_FAILED && m_model.messageId != 0;
}

void RCMessageCell::statusTapped() {
    // Asked again at the tap, since the message may have left the failed state after the label was
    // drawn.
    if (showsFailedStatus()) {
        Q_EMIT messageFailedStatusTapped(m_model.messageId);
    }
}

void RCMessageCell::longPress() {
    m_pressTimer->stop();
    if (allowsLongPressMenu) {
        Q_EMIT longPressed(m_model.messageId, messageContentView);
    }
}

void RCMessageCell::prepareForReuse() {
    platform::TableViewCell::prepareForReuse();
    // A press still running must not fire once the model below is blank, or for the next message
    // in this row.
    m_pressTimer->stop();
    m_model = RCMessage();
    nicknameLabel->clear();
    portraitImageView->clear();
    portraitImageView->show();
}

}  // namespace kits::im

#include "RCMessageCell.moc"
