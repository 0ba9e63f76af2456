/*
 * Builds one row of the picker's wheel from an icon address and a title, and switches it between a
 * plain and a highlighted look. setHighlighted changes the text colour and the icon's fade
 * together; the constructor calls it last, once both exist, so a row starts out plain.
 */
#include "wallet/NACustomCell.h"

#include <QGraphicsOpacityEffect>
#include <QUrl>

#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "ui/Theme.h"

namespace wallet {

NACustomCell::NACustomCell(const QString& title, const QString& icon, int wheelWidth,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("NACustomCell"));
    setAttribute(Qt::WA_TranslucentBackground);
    avatar = new platform::RemoteImageView(this);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setGeometry(50, 10, 30, 30);
    avatar->setImageURL(QUrl(icon),
                        platform::imageNamed(QStringLiteral("qxgw_logo_about")).toImage());
    m_fade = new QGraphicsOpacityEffect(avatar);
    // The avatar takes ownership of the effect, so m_fade must not be deleted separately.
    avatar->setGraphicsEffect(m_fade);
    label = new platform::PlainLabel(title, this);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(ui::theme::systemFont(17));
    label->setAlignment(Qt::AlignCenter);
    // A 300-wide wheel gives the label 150, with 50 free on its right. Below 150 the width stops
    // at 0 instead of going negative.
    label->setGeometry(100, 10, qMax(0, wheelWidth - 150), 30);
    setHighlighted(false);
}

void NACustomCell::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    label->setTextColor(highlighted ? kHighlighted : kPlain);
    m_fade->setOpacity(highlighted ? 1.0 : 0.5);
    // At full strength the icon draws itself: no effect to go wrong over the selected row.
    m_fade->setEnabled(!highlighted);
}

// A disabled effect is not applied, whatever opacity it holds.
qreal NACustomCell::iconOpacity() const {
    return m_fade->isEnabled() ? m_fade->opacity() : 1.0;
}

}  // namespace wallet
