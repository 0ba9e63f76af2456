#include "kits/im/views/RCTextMessageCell.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "kits/im/RCTextMessage.h"
#include "kits/im/views/RCKitStyle.h"
#include "platform/DisplayText.h"

namespace kits::im {

namespace {
constexpr qreal kBubbleRadius = 6;

// The widest the text may run in a row of that width.
int wrapWidth(int rowWidth) {
    return RCMessageCell::maxContentWidth(rowWidth) - 2 * RCTextMessageCell::kTextPadding;
}

// Lays the text out in lines of the wrap width; gives the size its lines take.
QSizeF layOut(QTextLayout& layout, int width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {widest, y};
}

// Line breaks in a message are line separators to the text layout.
QString layoutText(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return shown;
}

// The bubble: its fill, then the text laid out exactly as it was measured.
class RCTextBubble : public RCRoundedLabel {
public:
    explicit RCTextBubble(QWidget* parent) : RCRoundedLabel(parent) {}
    int wrap = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        paintFill();
        QTextLayout layout(layoutText(text()), font());
        layOut(layout, wrap);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        layout.draw(&painter,
                    QPointF(RCTextMessageCell::kTextPadding, RCTextMessageCell::kTextPadding));
    }
};
}  // namespace

RCTextMessageCell::RCTextMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : RCMessageCell(reuseIdentifier, parent) {
    bubbleLabel = new RCTextBubble(messageContentView);
    bubbleLabel->setObjectName(QStringLiteral("textLabel"));
    // Other users' text: never rich text, never links opened from it.
    bubbleLabel->setTextFormat(Qt::PlainText);
    // Drawn by the bubble itself in as many lines as the text needs.
    bubbleLabel->setWordWrap(true);
    bubbleLabel->setFont(style::font(style::kTextSize));
}

void RCTextMessageCell::setDataModel(const RCMessage& model) {
    const auto text = model.contentAs<RCTextMessage>();
    bubbleLabel->setText(text ? platform::withoutDirectionControls(text->content) : QString());
    const bool sent = model.messageDirection == MessageDirection_Send;
    static_cast<RCTextBubble*>(bubbleLabel)
        ->setFill(style::color(sent ? style::kSentBubble : style::kReceivedBubble), kBubbleRadius);
    style::setTextColor(bubbleLabel, sent ? style::kSentText : style::kReceivedText);
    m_sizedWidth = -1;  // a reused row measures its new text
    RCMessageCell::setDataModel(model);
}

QSize RCTextMessageCell::bubbleSize(const QString& text, int width) {
    QTextLayout layout(layoutText(text), style::font(style::kTextSize));
    const QSizeF lines = layOut(layout, wrapWidth(width));
    return {int(std::ceil(lines.width())) + 2 * kTextPadding,
            int(std::ceil(lines.height())) + 2 * kTextPadding};
}

int RCTextMessageCell::heightForMessage(const RCMessage& message, int width) {
    const auto text = message.contentAs<RCTextMessage>();
    return rowHeightFor(
        message.messageDirection == MessageDirection_Send,
        bubbleSize(text ? platform::withoutDirectionControls(text->content) : QString(), width)
            .height());
}

QSize RCTextMessageCell::contentSize(int width) const {
    if (m_sizedWidth != width) {
        m_size = bubbleSize(bubbleLabel->text(), width);
        m_sizedWidth = width;
    }
    return m_size;
}

void RCTextMessageCell::layoutCell() {
    RCMessageCell::layoutCell();
    // The bubble takes its whole content area, sized for this message (a reused row's label
    // would otherwise keep the size of the first text it showed).
    static_cast<RCTextBubble*>(bubbleLabel)->wrap = wrapWidth(rowWidth());
    bubbleLabel->setGeometry(messageContentView->rect());
}

}  // namespace kits::im
