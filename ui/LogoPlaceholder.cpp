/*
 * Covers a logo view with a bordered box and an initial, and hides itself when the current load
 * reports success. A counter ties each load result to the call that started it, and an event
 * filter on the logo keeps the cover at the logo's size.
 */
#include "ui/LogoPlaceholder.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QTextBoundaryFinder>

#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "ui/Theme.h"

namespace ui {

LogoPlaceholder::LogoPlaceholder(platform::RemoteImageView* logo, qreal letterSize)
    : QWidget(logo), m_logo(logo) {
    setObjectName(QStringLiteral("logoPlaceholder"));
    m_letter = new platform::PlainLabel(this);
    m_letter->setObjectName(QStringLiteral("logoLetter"));
    m_letter->setAlignment(Qt::AlignCenter);
    m_letter->setFont(theme::font(letterSize));
    m_letter->setTextColor(theme::hex(theme::kAccent));
    setGeometry(logo->rect());
    logo->installEventFilter(this);
}

void LogoPlaceholder::showLogo(const QString& title, const QUrl& url) {
    const quint64 shown = ++m_shown;
    const QString letter = firstCharacter(title);
    m_letter->setText(letter);
    setAccessibleName(letter);
    // The cover is shown before the load starts, so a result delivered during setImageURL can
    // still hide it.
    show();
    raise();
    // The logo view drops the result of an address it no longer shows; the count covers a
    // placeholder shown again for the same address.
    QPointer<LogoPlaceholder> self(this);
    m_logo->setImageURL(url, QImage(), [self, shown](bool ok) {
        if (self && ok && shown == self->m_shown) {
            self->hide();
        }
    });
}

QString LogoPlaceholder::letter() const {
    return m_letter->text();
}

QColor LogoPlaceholder::borderColor() const {
    return theme::hex(theme::kBorder);
}

QColor LogoPlaceholder::backgroundColor() const {
    if (m_logo->autoFillBackground()) {
        return m_logo->palette().color(m_logo->backgroundRole());
    }
    return Qt::white;
}

QString LogoPlaceholder::firstCharacter(const QString& title) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, title);
    // The boundary is -1 for an empty title, hence the test; for "e" followed by a combining
    // accent it is 2, so both code units are kept.
    const qsizetype end = graphemes.toNextBoundary();
    return end <= 0 ? QString() : title.left(end);
}

bool LogoPlaceholder::eventFilter(QObject* watched, QEvent* event) {
    // A child widget does not follow its parent's size by itself. The new geometry in turn
    // triggers resizeEvent, which stretches the letter.
    if (watched == m_logo && event->type() == QEvent::Resize) {
        setGeometry(m_logo->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void LogoPlaceholder::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), backgroundColor());
    QPen pen(borderColor());
    pen.setWidthF(kBorderWidth);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so moving the path in by 0.55 / 2 = 0.275 keeps the full
    // border width inside the widget.
    const qreal inset = kBorderWidth / 2;
    p.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

void LogoPlaceholder::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_letter->setGeometry(rect());
}

}  // namespace ui
