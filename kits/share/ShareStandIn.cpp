/*
 * Builds a dimmed overlay whose card shows the contents of a share and lets the person pick its
 * result. ask creates the widget and hands it to the key window; the constructor fills the card
 * from the ShareRecord and wires the two buttons to finish. finish takes the overlay away and then
 * passes the code to the stored answer, at most once.
 */
#include "kits/share/ShareStandIn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ChoiceOverlay.h"
#include "platform/Color.h"
#include "platform/PlainLabel.h"
#include "platform/Window.h"

namespace kits::share {

namespace {

constexpr int kImageSide = 120;
// Shortens only the text on the card; the record kept by ShareKit has all of it.
constexpr int kMaxTextChars = 500;

// There is no default label, so a compiler can point out an enumerator that is not handled. The
// session case leaves the switch for the return at the end.
QString targetName(SharePlatform platform) {
    switch (platform) {
        case SharePlatform::WechatTimeline:
            return QStringLiteral("分享到微信朋友圈");
        case SharePlatform::Sina:
            return QStringLiteral("分享到新浪微博");
        case SharePlatform::Sms:
            return QStringLiteral("通过短信分享");
        case SharePlatform::WechatSession:
            break;
    }
    return QStringLiteral("分享给微信好友");
}

// The app the share would open, named in the stand-in's title and its note.
QString appName(SharePlatform platform) {
    switch (platform) {
        case SharePlatform::Sina:
            return QStringLiteral("新浪微博");
        case SharePlatform::Sms:
            return QStringLiteral("短信");
        case SharePlatform::WechatSession:
        case SharePlatform::WechatTimeline:
            break;
    }
    return QStringLiteral("微信");
}

// SMS has wording of its own, while the other platforms put the app name into the pattern: Sina
// gives "此环境没有新浪微博", followed by the common ending.
QString noteText(SharePlatform platform) {
    const QString absent = platform == SharePlatform::Sms
                               ? QStringLiteral("此环境不能发送短信")
                               : QStringLiteral("此环境没有%1").arg(appName(platform));
    return absent + QStringLiteral("，内容不会真正发出。请选择分享的结果：");
}

platform::PlainLabel* line(const QString& text, QWidget* parent, int size, quint32 colour) {
    auto* label = new platform::PlainLabel(text, parent);
    label->setWordWrap(true);
    label->setFontNamed(QStringLiteral("Helvetica-light"), size);
    label->setTextColor(colour);
    label->setAccessibleName(text);
    return label;
}

QPushButton* choice(const QString& name, const QString& title, const QString& style,
                    QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setAccessibleName(title);
    button->setFixedHeight(44);
    button->setFont(platform::PlainLabel::fontNamed(QStringLiteral("Helvetica-light"), 16));
    button->setStyleSheet(style);
    return button;
}

}  // namespace

ShareStandIn* ShareStandIn::ask(const ShareRecord& record, std::function<void(int)> answer) {
    auto* standIn = new ShareStandIn(record, std::move(answer));
    platform::Window::keyWindow()->addOverlay(standIn, platform::OverlayKind::Sheet);
    standIn->show();
    return standIn;
}

ShareStandIn::ShareStandIn(const ShareRecord& record, std::function<void(int)> answer)
    : m_answer(std::move(answer)) {
    setObjectName(QStringLiteral("shareStandIn"));
    const QString heading = QStringLiteral("%1（演示）").arg(appName(record.platform));
    setAccessibleName(heading);

    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("shareStandInCard"));
    card->setAutoFillBackground(true);
    QPalette palette = card->palette();
    palette.setColor(QPalette::Window, Qt::white);
    card->setPalette(palette);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 0, 24, 0);
    // Equal stretches above and below keep the card vertically centred whatever its height.
    outer->addStretch(1);
    outer->addWidget(card);
    outer->addStretch(1);

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(10);
    auto* title = line(heading, card, 18, 0x212121);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* note = line(noteText(record.platform), card, 12, 0x999999);
    note->setObjectName(QStringLiteral("shareNote"));
    layout->addWidget(note);
    auto* target = line(targetName(record.platform), card, 15, platform::kTintColor);
    target->setObjectName(QStringLiteral("shareTarget"));
    layout->addWidget(target);
    auto* text = line(record.text.left(kMaxTextChars), card, 14, 0x212121);
    text->setObjectName(QStringLiteral("shareText"));
    layout->addWidget(text);
    // Without an image no label is added, so a lookup of "shareImage" finds nothing. The text and
    // link labels are there even when empty.
    if (!record.image.isNull()) {
        auto* image = new QLabel(card);
        image->setObjectName(QStringLiteral("shareImage"));
        image->setAccessibleName(QStringLiteral("分享的图片"));
        // Fits the image into a 120 by 120 box and keeps its proportions: 600 by 300 becomes 120
        // by 60. Smaller images are enlarged.
        image->setPixmap(QPixmap::fromImage(record.image.scaled(
            kImageSide, kImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        image->setAlignment(Qt::AlignCenter);
        layout->addWidget(image);
    }
    auto* link = line(record.url, card, 12, 0x576B95);
    link->setObjectName(QStringLiteral("shareUrl"));
    layout->addWidget(link);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancelled =
        choice(QStringLiteral("shareCancelledButton"), QStringLiteral("已取消"),
               QStringLiteral("QPushButton { background: #F2F2F2; color: #212121; border: none;"
                              " border-radius: 4px; }"),
               card);
    m_sent = choice(QStringLiteral("shareSentButton"), QStringLiteral("已发送"),
                    QStringLiteral("QPushButton { background: #1AAD19; color: white; border: none;"
                                   " border-radius: 4px; }"),
                    card);
    // The left-to-right order matches the button lists in focusInEvent and keyPressEvent, where 0
    // is m_cancelled and 1 is m_sent.
    buttons->addWidget(m_cancelled);
    buttons->addWidget(m_sent);
    layout->addLayout(buttons);

    connect(m_sent, &QPushButton::clicked, this, [this] { finish(ShareKit::kSuccess); });
    connect(m_cancelled, &QPushButton::clicked, this, [this] { finish(ShareKit::kCancelled); });
}

void ShareStandIn::finish(int code) {
    // Taken out of the member first, so the call below does not depend on this widget, and a
    // second click before it is gone finds no answer to call.
    std::function<void(int)> answer = std::move(m_answer);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    m_answer = nullptr;
    // After ask the parent is expected to be the window, which then removes its own overlay. With
    // another parent or none, the widget deletes itself.
    if (auto* window = qobject_cast<platform::Window*>(parentWidget())) {
        window->removeOverlay(this);
    } else {
        deleteLater();
    }
    // Runs last and uses only locals: the callback may open another overlay, and by then this one
    // has been taken away.
    if (answer) {
        answer(code);
    }
}

void ShareStandIn::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    platform::choiceoverlay::focusButton({m_cancelled, m_sent}, 1);
}

void ShareStandIn::keyPressEvent(QKeyEvent* event) {
    // Escape picks index 0, m_cancelled. Reordering the list without the indexes would swap the
    // results.
    if (!platform::choiceoverlay::answerKey(event, {m_cancelled, m_sent}, 1, 0)) {
        QWidget::keyPressEvent(event);
    }
}

void ShareStandIn::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    // Black at 140 of 255, about 55 percent, over the whole widget; the card is a child and paints
    // on top.
    painter.fillRect(rect(), QColor(0, 0, 0, 140));
}

}  // namespace kits::share
