/*
 * Builds a notice, places it and takes it down again. showText and showBusy create the HUD and
 * hand it to place, which puts it in a window's overlay layer or directly over a plain view;
 * hideHud undoes whichever was done, called by showText's timer or from outside. The constructor
 * and destructor keep a shared list of live HUDs, which visibleHuds filters and visibleText reads
 * from its end.
 */
#include "platform/Hud.h"

#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/AccessibleRole.h"
#include "platform/Clock.h"
#include "platform/PlainLabel.h"
#include "platform/Window.h"

namespace platform {

namespace {
// Guarded pointers in order of creation, so the last visible entry is the newest HUD.
QList<QPointer<Hud>>& liveHuds() {
    static QList<QPointer<Hud>> huds;
    return huds;
}

QLabel* makeLabel(const QString& text, const QString& name, int pointSize, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Helvetica"), pointSize);
    font.setWeight(QFont::Light);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    // A hidden label takes no room in the box's layout, so a notice without detail has no gap
    // below its text.
    label->setVisible(!text.isEmpty());
    return label;
}
}  // namespace

Hud::Hud(const QString& text, const QString& detail, bool busy)
    : m_text(text), m_detail(detail), m_busy(busy) {
    // A text is told as it shows: a reader presents a notification that comes to show (Qt's
    // AT-SPI bridge sends its "showing"; it drops the Alert event, which other bridges read).
    if (!text.isEmpty()) {
        accessible::setRole(this, QAccessible::Notification);
    }
    setObjectName(QStringLiteral("Hud"));
    setAccessibleName(text.isEmpty() && busy ? QStringLiteral("加载中") : text);
    setAccessibleDescription(detail);
    // A notice must not stop the user; a busy box over a view does.
    setAttribute(Qt::WA_TransparentForMouseEvents, !busy);
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("hudBox"));
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents, !busy);
    auto* layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(6);
    if (busy) {
        layout->addWidget(makeLabel(QStringLiteral("…"), QStringLiteral("hudSpinner"), 20, m_box));
    }
    layout->addWidget(makeLabel(text, QStringLiteral("hudText"), 14, m_box));
    layout->addWidget(makeLabel(detail, QStringLiteral("hudDetail"), 12, m_box));
    liveHuds().append(this);
}

Hud::~Hud() {
    // The guarded pointers still compare equal to this here; they are cleared later, in the base
    // class destructors.
    liveHuds().removeAll(this);
    liveHuds().removeAll(nullptr);
}

void Hud::place(Hud* hud, QWidget* view) {
    Window* window = view ? qobject_cast<Window*>(view) : nullptr;
    // No view means the key window. A window gets the HUD as an overlay; another widget gets it as
    // a child covering its whole rect.
    if (!view || window) {
        window = window ? window : Window::keyWindow();
        window->addOverlay(hud, OverlayKind::Hud);
    } else {
        hud->setParent(view);
        hud->setGeometry(view->rect());
        hud->show();
        hud->raise();
    }
    hud->layoutBox();
    if (!hud->m_text.isEmpty()) {
        QAccessibleEvent shown(hud, QAccessible::Alert);
        QAccessible::updateAccessibility(&shown);
    }
}

Hud* Hud::showText(const QString& text, const QString& detail, QWidget* view, int durationMs) {
    auto* hud = new Hud(text, detail, false);
    place(hud, view);
    QPointer<Hud> guard(hud);
    // A negative duration counts as 0. The guard covers a HUD that was hidden and deleted before
    // its time was up.
    Timer::singleShot(qMax(0, durationMs), hud, [guard]() {
        if (guard) {
            guard->hideHud();
        }
    });
    return hud;
}

Hud* Hud::showBusy(const QString& text, QWidget* view) {
    auto* hud = new Hud(text, QString(), true);
    place(hud, view);
    return hud;
}

void Hud::hideHud() {
    hide();
    if (auto* window = qobject_cast<Window*>(parentWidget())) {
        window->removeOverlay(this);
    } else {
        // Without a parent the HUD drops out of visibleHuds at once, while the deletion itself
        // waits for the event loop. A pointer kept from showText or showBusy dangles after that.
        setParent(nullptr);
        deleteLater();
    }
}

QList<Hud*> Hud::visibleHuds() {
    QList<Hud*> result;
    for (const auto& hud : liveHuds()) {
        // Asks whether the HUD would show if its parent did, so one in a window not yet shown
        // counts too.
        if (hud && hud->parentWidget() && hud->isVisibleTo(hud->parentWidget())) {
            result.append(hud);
        }
    }
    return result;
}

QString Hud::visibleText() {
    const QList<Hud*> huds = visibleHuds();
    return huds.isEmpty() ? QString() : huds.last()->text();
}

void Hud::layoutBox() {
    // The limit has to be set before adjustSize, which wraps the text within it, and the centring
    // needs the resulting size. A 375 wide HUD allows 315; one of 150 allows 120, not 90.
    m_box->setMaximumWidth(qMax(120, width() - 60));
    m_box->adjustSize();
    m_box->move((width() - m_box->width()) / 2, (height() - m_box->height()) / 2);
}

void Hud::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutBox();
}

void Hud::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 191));  // black at 75 %
    // Drawn by the HUD beneath m_box, whose labels then paint on top.
    painter.drawRoundedRect(m_box->geometry(), 8, 8);
}

}  // namespace platform
