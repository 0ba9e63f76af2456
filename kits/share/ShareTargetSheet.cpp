/*
 * Lays out a bottom panel of share buttons by hand and turns a click into a ShareKit::share call.
 * The constructor gives each known target a row, with the cancel row beneath. choose passes the
 * stored text, image and completion to the kit and then closes the sheet, while cancel and a press
 * outside the panel just close it.
 */
#include "kits/share/ShareTargetSheet.h"

#include <QMouseEvent>
#include <QPushButton>

#include "platform/Device.h"
#include "platform/Window.h"

namespace kits::share {

ShareTargetSheet::ShareTargetSheet(const QString& text, const QImage& image,
                                   const QStringList& targets, const QObject* context,
                                   ShareKit::Completion completion)
    : m_text(text),
      m_image(image),
      m_context(context),
      m_hasContext(context != nullptr),
      m_completion(std::move(completion)) {
    setObjectName(QStringLiteral("ShareTargetSheet"));
    // A QWidget subclass draws its style sheet background only with this attribute or a paintEvent
    // of its own.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ShareTargetSheet { background: rgba(0, 0, 0, 100); }"));
    for (const QString& target : targets) {
        // Unknown names are dropped before the height is computed, so the panel has no empty rows.
        // A name given twice gets two buttons.
        if (ShareKit::platformNamed(target)) {
            m_targets.append(target);
        }
    }
    const QSize screen = platform::Device::screenSize();
    resize(screen);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("shareTargetPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#shareTargetPanel { background: white; }"));
    // One extra row is for cancel and 10 is the gap above it: four targets give (4 + 1) * 50 + 10
    // = 260.
    const int panelHeight = int(m_targets.size() + 1) * kRowHeight + 10;
    m_panel->setGeometry(0, screen.height() - panelHeight, screen.width(), panelHeight);
    int y = 0;
    // y is captured by reference, so each call places its button below the last one.
    auto addButton = [&](const QString& name, const QString& title) {
        auto* button = new QPushButton(title, m_panel);
        button->setObjectName(name);
        button->setAccessibleName(title);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("border: none; border-bottom: 1px solid #EEEEEE;"));
        button->setGeometry(0, y, screen.width(), kRowHeight);
        y += kRowHeight;
        return button;
    };
    for (const QString& target : std::as_const(m_targets)) {
        QPushButton* button = addButton(QStringLiteral("share_") + target, titleOf(target));
        connect(button, &QPushButton::clicked, this, [this, target] { choose(target); });
    }
    // With four targets y goes from 200 to 210, and the cancel row ends at 260, the panel's bottom
    // edge.
    y += 10;
    QPushButton* cancelButton = addButton(QStringLiteral("shareCancel"), QStringLiteral("取消"));
    connect(cancelButton, &QPushButton::clicked, this, &ShareTargetSheet::cancel);
}

QString ShareTargetSheet::titleOf(const QString& target) {
    const std::optional<SharePlatform> platform = ShareKit::platformNamed(target);
    if (!platform) {
        return QString();
    }
    switch (*platform) {
        case SharePlatform::WechatSession:
            return QStringLiteral("微信好友");
        case SharePlatform::WechatTimeline:
            return QStringLiteral("微信朋友圈");
        case SharePlatform::Sina:
            return QStringLiteral("新浪微博");
        case SharePlatform::Sms:
            return QStringLiteral("短信");
    }
    return QString();
}

void ShareTargetSheet::choose(const QString& target) {
    const std::optional<SharePlatform> platform = ShareKit::platformNamed(target);
    // An unknown name leaves the sheet open and shares nothing.
    if (!platform) {
        return;
    }
    ShareKit& kit = ShareKit::shared();
    // A screen that went away hears nothing of the share it started.
    if (m_hasContext && m_context) {
        kit.share(*platform, m_text, m_image, kit.weChatUrl(), m_context, m_completion);
    } else {
        // The share is still recorded, but share returns before it looks for an answer.
        kit.share(*platform, m_text, m_image, kit.weChatUrl(), nullptr, {});
    }
    // Comes after share, which reads this object's members; closing gives the sheet up.
    close();
}

void ShareTargetSheet::cancel() {
    close();
}

void ShareTargetSheet::mousePressEvent(QMouseEvent* event) {
    // The event position and the panel's geometry are both in the sheet's coordinates, so they
    // compare directly.
    if (!m_panel->geometry().contains(event->position().toPoint())) {
        cancel();
        return;
    }
    QWidget::mousePressEvent(event);
}

// Within this class the name close means this method and not QWidget::close.
void ShareTargetSheet::close() {
    if (auto* window = qobject_cast<platform::Window*>(parentWidget())) {
        window->removeOverlay(this);
    } else {
        // deleteLater takes effect only on a later turn of the event loop, so the sheet is hidden
        // at once.
        hide();
        deleteLater();
    }
}

}  // namespace kits::share
