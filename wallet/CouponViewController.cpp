/*
 * Splits one coupon list into two tabs and shows a chosen coupon's order id as a QR code over the
 * window. m_couponInfo holds the full list and m_couponInfoNow the rows of the current tab;
 * changData derives the second from the first, so it has to run after a change of the list or of
 * m_type. The table calls back here for its rows and taps, and a tap may lead to showQRCode. The
 * code's overlay is tracked by m_showcode and m_isShow until close slides it out and fetches the
 * list, which ends in changData again.
 */
#include "wallet/CouponViewController.h"

#include <QEasingCurve>
#include <QLabel>
#include <QPushButton>

#include "core/JsonText.h"
#include "kits/analytics/Analytics.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/PlainLabel.h"
#include "platform/QRCodeImage.h"
#include "platform/TableView.h"
#include "platform/TapRecognizer.h"
#include "platform/Window.h"
#include "ui/EmptyStateView.h"
#include "ui/Form.h"
#include "ui/Overlays.h"
#include "ui/Theme.h"
#include "wallet/CouponTableViewCell.h"

namespace wallet {

namespace {

platform::PlainLabel* overlayLabel(QWidget* parent, const QString& name, const QString& text,
                                   const QRect& frame) {
    auto* label = new platform::PlainLabel(text, parent);
    label->setObjectName(name);
    label->setFont(ui::theme::font(14));
    label->setTextColor(Qt::white);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(frame);
    return label;
}

}  // namespace

CouponViewController::CouponViewController(QWidget* parent)
    : platform::ViewController(parent), m_refetch(this) {
    setObjectName(QStringLiteral("CouponViewController"));
}

// The table is a child widget and outlives this body, so it is detached first, or it could call
// back into a source half destroyed. The overlay is on the window, not on this screen, and would
// stay there if it weren't taken off.
CouponViewController::~CouponViewController() {
    if (list) {
        list->setDataSource(nullptr);
        list->setDelegate(nullptr);
    }
    if (m_showcode) {
        ui::takeOffWindow(m_showcode);
    }
}

void CouponViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    auto* bar = ui::theme::filledView(this, QStringLiteral("tabBar"), Qt::white);
    bar->setGeometry(0, 0, w, kBarHeight);
    keyongBtn = new QPushButton(QStringLiteral("可使用"), bar);
    keyongBtn->setObjectName(QStringLiteral("keyongBtn"));
    keyongBtn->setGeometry(0, 0, w / 2, kBarHeight);
    guoqiBtn = new QPushButton(QStringLiteral("已使用/已过期"), bar);
    guoqiBtn->setObjectName(QStringLiteral("guoqiBtn"));
    // The second tab gets the odd pixel: a width of 375 splits into 187 and 188.
    guoqiBtn->setGeometry(w / 2, 0, w - w / 2, kBarHeight);
    for (QPushButton* button : {keyongBtn, guoqiBtn}) {
        button->setFlat(true);
        button->setFont(ui::theme::font(15));
        button->setCursor(Qt::PointingHandCursor);
    }
    // Before any tab action the usable tab shows as the current one.
    setTabLook(keyongBtn, true);
    setTabLook(guoqiBtn, false);
    auto* line =
        ui::theme::filledView(bar, QStringLiteral("tabLine"), ui::theme::hex(ui::theme::kHairline));
    line->setGeometry(0, kBarHeight - 1, w, 1);
    connect(keyongBtn, &QPushButton::clicked, this, &CouponViewController::keyong);
    connect(guoqiBtn, &QPushButton::clicked, this, &CouponViewController::bukeyong);

    list = new platform::TableView(this);
    list->setObjectName(QStringLiteral("list"));
    list->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    list->setBackgroundColor(ui::theme::hex(ui::theme::kBackground));
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setDelegate(this);
    list->setDataSource(this);
    // qMax keeps the height from going negative while the screen is still lower than the bar.
    list->setGeometry(0, kBarHeight, width(), qMax(0, height() - kBarHeight));
    m_type = QStringLiteral("1");
    m_isShow = false;
    // Shows the list given to setCouponInfo, which only stores it: a list set after this point
    // isn't seen until changData runs again.
    changData();
}

void CouponViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can come before viewDidLoad has made the table; updateEmptyTip has the same check.
    // The empty view is placed by hand, so it must follow each new size too.
    if (list) {
        list->setGeometry(0, kBarHeight, width(), qMax(0, height() - kBarHeight));
    }
    updateEmptyTip();
}

void CouponViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void CouponViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

void CouponViewController::setTabLook(QPushButton* button, bool current) {
    // The current tab cannot be pressed again and reads grey; the other one is purple.
    button->setEnabled(!current);
    const quint32 colour = current ? kTabOff : ui::theme::kAccent;
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: white; color: "
                                         "#%1; }")
                              .arg(colour, 6, 16, QLatin1Char('0')));
    button->setProperty("titleColour", colour);
}

// m_type changes first because changData filters by it; the looks follow, which disables the
// button just pressed and frees the other.
void CouponViewController::keyong() {
    m_type = QStringLiteral("1");
    changData();
    setTabLook(keyongBtn, true);
    setTabLook(guoqiBtn, false);
}

void CouponViewController::bukeyong() {
    m_type = QStringLiteral("2");
    changData();
    setTabLook(keyongBtn, false);
    setTabLook(guoqiBtn, true);
}

// Keeps a coupon when its being usable agrees with the tab, so each object lands in exactly one
// tab. Statuses "1", "2", "3", "1" give two rows in either tab, and an unknown status goes to the
// second. Entries that are no objects appear in neither.
void CouponViewController::changData() {
    m_couponInfoNow = QJsonArray();
    const bool usable = m_type == QLatin1String("1");
    for (const QJsonValue& value : std::as_const(m_couponInfo)) {
        if (!value.isObject()) {
            continue;
        }
        const bool isUsable = core::jsonText(value.toObject(), "status") == QLatin1String("1");
        if (isUsable == usable) {
            m_couponInfoNow.append(value);
        }
    }
    // Reloaded only once the rows are complete, since the table reads its count and cells from
    // m_couponInfoNow.
    if (list) {
        list->reloadData();
    }
    updateEmptyTip();
}

// Makes the empty view at the first empty tab and afterwards only places, shows or hides it. On a
// screen 812 high the image's centre lies at 406 - 109 = 297.
void CouponViewController::updateEmptyTip() {
    if (!list) {
        return;
    }
    if (m_couponInfoNow.isEmpty()) {
        if (!m_empty) {
            m_empty = new ui::EmptyStateView(kEmptyText, this);
            m_empty->setObjectName(QStringLiteral("emptyState"));
        }
        // The image's centre 64 + 45 points above the screen's middle.
        const int centerY = platform::Device::screenSize().height() / 2 - 64 - 45;
        m_empty->setGeometry(0, 0, width(), height());
        m_empty->placeImageCenter(width(), centerY);
        m_empty->show();
        m_empty->raise();
    } else if (m_empty) {
        m_empty->hide();
    }
}

int CouponViewController::numberOfRowsInSection(platform::TableView*, int) {
    return int(m_couponInfoNow.size());
}

platform::TableViewCell* CouponViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath) {
    auto* cell = qobject_cast<CouponTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(CouponTableViewCell::kIdentifier));
    // The cast gives null both when there is no cell to reuse and when it is of another class, so
    // one check covers both.
    if (!cell) {
        cell = new CouponTableViewCell;
    }
    cell->setInfo(m_couponInfoNow.at(indexPath.row).toObject());
    return cell;
}

int CouponViewController::heightForRowAtIndexPath(platform::TableView*,
                                                  const platform::IndexPath&) {
    return CouponTableViewCell::kHeight;
}

void CouponViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_couponInfoNow.size()) {
        return;
    }
    const QJsonObject coupon = m_couponInfoNow.at(indexPath.row).toObject();
    // Used and expired coupons sit in the second tab, so testing the tab also tests the status;
    // they are only deselected.
    if (core::jsonText(coupon, "typeid") == QLatin1String("3") && m_type == QLatin1String("1")) {
        showQRCode(core::jsonText(coupon, "orderid"), core::jsonText(coupon, "title"));
    }
}

// Builds the overlay off screen, adds it to the window and slides it up. m_isShow lets in one code
// at a time, and is set only after the window is found, as an early return with the flag set would
// block every later code.
void CouponViewController::showQRCode(const QString& orderId, const QString& title) {
    if (m_isShow) {
        return;
    }
    platform::Window* window = ui::windowOf(this);
    if (!window) {
        return;
    }
    m_isShow = true;
    const QSize screen = platform::Device::screenSize();
    const int w = screen.width();
    const int h = screen.height();
    auto* overlay = new QWidget;
    overlay->setObjectName(QStringLiteral("showcode"));
    overlay->setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps the dark background off the labels inside.
    overlay->setStyleSheet(QStringLiteral("#showcode { background: %1; }")
                               .arg(ui::theme::css(ui::theme::kBlack, 179)));
    overlay->resize(w, h);

    auto* code = new QLabel(overlay);
    code->setObjectName(QStringLiteral("qrCode"));
    code->setAutoFillBackground(true);
    code->setBackgroundRole(QPalette::Window);
    QPalette palette = code->palette();
    palette.setColor(QPalette::Window, Qt::white);
    code->setPalette(palette);
    code->setAlignment(Qt::AlignCenter);
    // For a screen of 375 by 812 the side is 335 and the code's top 406 - 10 - 167 = 229. The
    // title then starts at 189, and the tip at 229 + 375 - 20 = 584, which is 20 below the code's
    // end at 564.
    const int side = w - 40;
    // Scaling without smoothing keeps the edges of the code's squares hard, which a scanner needs.
    code->setPixmap(QPixmap::fromImage(platform::QRCodeImage::image(orderId, w))
                        .scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation));
    code->setGeometry((w - side) / 2, h / 2 - 10 - side / 2, side, side);
    overlayLabel(overlay, QStringLiteral("qrTip"), kRedeemText,
                 QRect(0, code->y() + w - 20, w, 21));
    overlayLabel(overlay, QStringLiteral("qrTitle"), title, QRect(0, code->y() - 40, w, 21));
    connect(platform::TapRecognizer::attach(overlay), &platform::TapRecognizer::tapped, this,
            [this] { close(); });
    // Sign-out clears it with the other masks; the screen then may open a code again.
    connect(overlay, &QObject::destroyed, this, [this] { m_isShow = false; });

    m_showcode = overlay;
    window->addOverlay(overlay, platform::OverlayKind::Mask);
    // The signal reports other overlays of the window as well, hence the comparison. It covers a
    // removal that didn't start in close, after which m_showcode must not point at the old
    // overlay.
    connect(window, &platform::Window::overlayRemoved, overlay,
            [this, overlay](QWidget* removed, platform::OverlayKind) {
                if (removed == overlay) {
                    m_isShow = false;
                    m_showcode = nullptr;
                }
            });
    // Moved one screen height down before it is shown, so it doesn't flash at its final place.
    // With a height of 812, half the time puts it at 812 * 0.25 = 203, as the easing has then
    // reached 0.75.
    overlay->move(0, h);
    overlay->show();
    overlay->raise();
    // The overlay may be deleted while the slide runs; the guard is then null and the step does
    // nothing.
    QPointer<QWidget> guard(overlay);
    const QEasingCurve ease(QEasingCurve::OutQuad);
    platform::Animation::run(kSlideMs, overlay, [guard, h, ease](qreal progress) {
        if (guard) {
            guard->move(0, qRound(h * (1 - ease.valueForProgress(progress))));
        }
    });
}

// Slides the code out and asks for the list at the same time. Clearing m_showcode at once makes a
// second tap return early, while m_isShow still holds off a new code until the overlay is gone.
// From here on the destructor no longer finds the overlay, so the callback at the end takes it off
// even if the screen has been destroyed.
void CouponViewController::close() {
    if (!m_showcode) {
        return;
    }
    QPointer<QWidget> overlay = m_showcode;
    m_showcode = nullptr;
    const int h = platform::Device::screenSize().height();
    // Starts from the present position rather than 0, as the tap may come before the slide in has
    // ended.
    const int from = overlay->y();
    const QEasingCurve ease(QEasingCurve::OutQuad);
    platform::Animation::run(
        kSlideMs, overlay,
        [overlay, from, h, ease](qreal progress) {
            if (overlay) {
                overlay->move(0, from + qRound((h - from) * ease.valueForProgress(progress)));
            }
        },
        [self = QPointer<CouponViewController>(this), overlay] {
            if (overlay) {
                ui::takeOffWindow(overlay);
            }
            if (self) {
                self->m_isShow = false;
            }
        });
    m_refetch.getData(QStringLiteral("coupon/index"), {}, [this](const QJsonValue& data) {
        const QJsonValue listValue = data.toObject().value(QLatin1String("list"));
        // A reply without a "list" array empties both tabs instead of keeping old rows. m_type is
        // untouched, so the user stays on the same tab.
        m_couponInfo = listValue.isArray() ? listValue.toArray() : QJsonArray();
        changData();
    });
}

}  // namespace wallet
