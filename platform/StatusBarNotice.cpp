/*
 * Shows one notice at a time as an overlay on the key window and paints it from a table of named
 * styles. Showing a notice closes the one before it, records the new one in a weak pointer and
 * starts the timer that closes it. The style is looked up by name at each paint, so one registered
 * later still takes effect at the next paint.
 */
#include "platform/StatusBarNotice.h"

#include <QHash>
#include <QPainter>
#include <QPointer>

#include "platform/Clock.h"
#include "platform/NavigationBar.h"
#include "platform/Window.h"

namespace platform {

namespace {
struct Style {
    QFont font;
    QColor bar;
    QColor text;
};

QHash<QString, Style>& styles() {
    static QHash<QString, Style> table;
    return table;
}

Style styleNamed(const QString& name) {
    return styles().value(name, Style{QFont(), QColor(0x33, 0x33, 0x33), Qt::white});
}

QPointer<StatusBarNotice>& showing() {
    static QPointer<StatusBarNotice> notice;
    return notice;
}
}  // namespace

void StatusBarNotice::registerStyle(const QString& name, const QFont& font, const QColor& barColor,
                                    const QColor& textColor) {
    styles().insert(name, Style{font, barColor, textColor});
}

bool StatusBarNotice::hasStyle(const QString& name) {
    return styles().contains(name);
}

StatusBarNotice::StatusBarNotice(const QString& text, const QString& style)
    : m_text(text), m_style(style) {
    setObjectName(QStringLiteral("StatusBarNotice"));
    setAccessibleName(text);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

StatusBarNotice* StatusBarNotice::show(const QString& text, int durationMs, const QString& style) {
    if (showing()) {
        showing()->close();
    }
    auto* notice = new StatusBarNotice(text, style);
    Window* window = Window::keyWindow();
    notice->resize(window->width(), NavigationBar::kStatusBarHeight);
    window->addOverlay(notice, OverlayKind::Notice);
    showing() = notice;
    QPointer<StatusBarNotice> guard(notice);
    // A negative duration counts as 0. The guard is weak because a newer notice may have closed
    // this one before its time ran out.
    Timer::singleShot(qMax(0, durationMs), notice, [guard]() {
        if (guard) {
            guard->close();
        }
    });
    return notice;
}

StatusBarNotice* StatusBarNotice::current() {
    // Asks whether the notice is hidden within its parent, not whether it is on screen, so it
    // counts even while the window itself is not shown.
    StatusBarNotice* notice = showing();
    return notice && notice->parentWidget() && notice->isVisibleTo(notice->parentWidget())
               ? notice
               : nullptr;
}

QString StatusBarNotice::visibleText() {
    StatusBarNotice* notice = current();
    return notice ? notice->text() : QString();
}

void StatusBarNotice::close() {
    // Only the recorded notice clears the record; closing an older one leaves a newer one in
    // place.
    if (showing() == this) {
        showing() = nullptr;
    }
    if (auto* window = qobject_cast<Window*>(parentWidget())) {
        window->removeOverlay(this);
    } else {
        hide();
        deleteLater();
    }
}

void StatusBarNotice::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    const Style style = styleNamed(m_style);
    QPainter painter(this);
    painter.fillRect(rect(), style.bar);
    painter.setPen(style.text);
    painter.setFont(style.font);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

}  // namespace platform
