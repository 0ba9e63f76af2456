/*
 * Slides a telephone panel up from the bottom of the key window and back, and passes its number to
 * the URL opener when the call button is clicked. showMask runs both directions: opening builds
 * panel and mask if they are gone, closing takes them off once the slide has ended, and the cancel
 * button and the mask both get there through colose. The open flag drops repeated requests, while
 * the generation counter voids the ending of a slide that a newer one has overtaken. setNumber has
 * to come before the opening, because build copies the display text into the label.
 */
#include "account/HotlineSheet.h"

#include <QPushButton>

#include "platform/AccessibleRole.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/UrlOpener.h"
#include "platform/Window.h"
#include "ui/SheetMask.h"
#include "ui/Theme.h"

namespace account {

HotlineSheet::HotlineSheet(QObject* parent) : QObject(parent) {}

// Neither panel nor mask is a child of this object, so its end alone would leave them on the
// window.
HotlineSheet::~HotlineSheet() {
    takeOff();
}

ui::SheetMask* HotlineSheet::mask() const {
    return m_mask;
}

void HotlineSheet::takeOff() {
    for (QWidget* view : {static_cast<QWidget*>(m_panel), static_cast<QWidget*>(m_mask)}) {
        if (!view) {
            continue;
        }
        // A missing parent gives null here too, so a widget not on a window takes the other
        // branch, where deleteLater lets a handler still running on it finish.
        if (auto* window = qobject_cast<platform::Window*>(view->parentWidget())) {
            window->removeOverlay(view);
        } else {
            view->hide();
            view->deleteLater();
        }
    }
    m_panel = nullptr;
    m_mask = nullptr;
}

void HotlineSheet::setNumber(const QString& display, const QString& digits) {
    m_display = display;
    m_digits = digits;
}

void HotlineSheet::build() {
    const QSize screen = platform::Device::screenSize();
    const int w = screen.width();
    auto* panel = new QWidget;
    // It takes the focus as it comes up: a reader hears what it is, as for an alert.
    platform::accessible::setRole(panel, QAccessible::Dialog);
    panel->setAccessibleName(QStringLiteral("客服热线"));
    panel->setObjectName(QStringLiteral("hotlineSheet"));
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("#hotlineSheet { background: white; }"));
    // Starts just below the screen, so that the first slide begins out of sight.
    panel->setGeometry(0, screen.height(), w, kPanelHeight);

    auto* call = new QPushButton(panel);
    call->setObjectName(QStringLiteral("callButton"));
    call->setAccessibleName(QStringLiteral("拨打客服热线"));
    call->setFlat(true);
    QIcon icon;
    icon.addPixmap(platform::imageNamed(QStringLiteral("qx_phone_84x84_b")), QIcon::Normal);
    icon.addPixmap(platform::imageNamed(QStringLiteral("qx_phone_84x84_a")), QIcon::Active);
    call->setIcon(icon);
    call->setIconSize(QSize(42, 42));
    call->setGeometry(w / 2 - 21, 57 - 21, 42, 42);
    connect(call, &QPushButton::clicked, this, &HotlineSheet::callphone);

    auto* number = new platform::PlainLabel(panel);
    number->setObjectName(QStringLiteral("hotlineLabel"));
    number->setText(m_display);
    number->setAlignment(Qt::AlignCenter);
    number->setGeometry(0, 107, w, 21);

    auto* line = new QWidget(panel);
    line->setObjectName(QStringLiteral("hotlineLine"));
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setBrush(QPalette::Window,
                         platform::imageNamed(QStringLiteral("qx_app_line_down")).scaled(w, 1));
    line->setPalette(linePalette);
    line->setGeometry(0, 155, w, 1);

    auto* cancel = new QPushButton(QStringLiteral("取消"), panel);
    cancel->setObjectName(QStringLiteral("hotlineCancel"));
    cancel->setAccessibleName(QStringLiteral("取消"));
    cancel->setFlat(true);
    cancel->setStyleSheet(
        QStringLiteral("color: %1; border: none;").arg(ui::theme::css(ui::theme::kSecondaryText)));
    // 156 + 44 = 200: the button ends exactly at kPanelHeight, so a change to one must follow the
    // other.
    cancel->setGeometry(0, 156, w, 44);
    connect(cancel, &QPushButton::clicked, this, &HotlineSheet::colose);
    m_panel = panel;

    m_mask = new ui::SheetMask(
        QStringLiteral("关闭客服热线"),
        [self = QPointer<HotlineSheet>(this)] {
            if (self) {
                self->colose();
            }
        },
        ui::SheetMask::Shade::Clear);
}

void HotlineSheet::showMask(bool show) {
    platform::Window* window = platform::Window::keyWindow();
    if (!m_panel || !m_mask) {
        takeOff();  // a sign-out may have taken the panel or the mask away
        m_open = false;
    }
    // Without a key window the request is dropped before m_open changes, so it can be made again
    // later.
    if (show == m_open || !window) {
        return;
    }
    m_open = show;
    // Reopening during a closing slide keeps the panel: if the closing is 4 and the opening 5, the
    // ending of 4 finds m_generation at 5 and leaves the sheet up.
    const int generation = ++m_generation;
    const QSize screen = platform::Device::screenSize();
    if (show && !m_panel) {
        build();
        window->addOverlay(m_mask, platform::OverlayKind::Mask);
        window->addOverlay(m_panel, platform::OverlayKind::Sheet);
    }
    if (!m_panel) {
        m_open = false;
        return;
    }
    QPointer<QWidget> panel = m_panel;
    // Taken from where the panel is now, so a reversal midway goes on without a jump. On a screen
    // 800 high the first opening runs from 800 to 600, a full closing from 600 to 700, where
    // takeOff removes the half still showing.
    const int from = panel->y();
    // Open: the centre at screen height - 100 (the whole panel at the bottom); closed: the
    // centre on the bottom edge, then off the window.
    const int to = show ? screen.height() - kPanelHeight : screen.height() - kPanelHeight / 2;
    panel->raise();
    panel->show();
    platform::Animation::run(
        kAnimationMs, panel,
        [panel, from, to](qreal t) {
            if (panel) {
                panel->move(0, int(from + (to - from) * t));
            }
        },
        [self = QPointer<HotlineSheet>(this), panel, show, generation] {
            if (show || !self || generation != self->m_generation || !panel) {
                return;
            }
            self->takeOff();
        });
}

void HotlineSheet::colose() {
    showMask(false);
}

bool HotlineSheet::callphone() {
    const QUrl address = platform::UrlOpener::telUrl(m_digits);
    if (!address.isValid()) {
        return false;
    }
    return platform::UrlOpener::open(address);
}

}  // namespace account
