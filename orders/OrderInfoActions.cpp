// OrderInfoViewController: the bottom menu and what the page opens (edit, cancel, chat, back).
#include <QPointer>
#include <QPushButton>

#include "core/JsonText.h"
#include "core/LoanInput.h"
#include "core/Session.h"
#include "kits/supportchat/SupportChatViewController.h"
#include "orders/OrderCancleViewController.h"
#include "orders/OrderEditViewController.h"
#include "orders/OrderInfoViewController.h"
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "ui/ScreenPush.h"
#include "ui/SupportChatEntry.h"
#include "ui/Theme.h"

namespace orders {

namespace {
constexpr int kMenuSlideMs = 300;
}

void OrderInfoViewController::buildMenu() {
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        return;
    }
    if (!m_mask) {
        m_mask = new ui::SheetMask(QStringLiteral("关闭菜单"), [this] { closePick(); });
        m_mask->setObjectName(QStringLiteral("mask"));
        window->addOverlay(m_mask, platform::OverlayKind::Mask);
    }
    if (!m_menu) {
        const int w = window->width();
        auto* menu = new QWidget;
        menu->setObjectName(QStringLiteral("MenuList"));
        menu->setAutoFillBackground(true);
        QPalette palette = menu->palette();
        palette.setColor(QPalette::Window, Qt::white);
        menu->setPalette(palette);
        struct Item {
            const char* name;
            const char16_t* title;
            quint32 colour;
        };
        const Item items[] = {{"editBtn", u"修改订单", ui::theme::kAccent},
                              {"cancelBtn", u"取消订单", ui::theme::kWarningRed},
                              {"closeBtn", u"关闭", ui::theme::kSecondaryText}};
        // An order that may no longer be edited offers no "修改订单".
        const bool editable = isEditable(m_orderInfo);
        int y = 0;
        for (const Item& item : items) {
            if (!editable && QLatin1String(item.name) == QLatin1String("editBtn")) {
                continue;
            }
            auto* button = new QPushButton(QString::fromUtf16(item.title), menu);
            button->setObjectName(QString::fromLatin1(item.name));
            button->setFont(ui::theme::font(16));
            button->setFlat(true);
            button->setStyleSheet(
                QStringLiteral("QPushButton { border: 0; border-bottom: 1px "
                               "solid %1; background: white; color: %2; }")
                    .arg(ui::theme::css(ui::theme::kLineGrey), ui::theme::css(item.colour)));
            button->setGeometry(0, y, w, kMenuRowHeight);
            y += kMenuRowHeight;
        }
        if (auto* edit = menu->findChild<QPushButton*>(QStringLiteral("editBtn"))) {
            connect(edit, &QPushButton::clicked, this, [this] {
                closePick();
                orderEidt();
            });
        }
        connect(menu->findChild<QPushButton*>(QStringLiteral("cancelBtn")), &QPushButton::clicked,
                this, [this] { orderCancel(); });
        connect(menu->findChild<QPushButton*>(QStringLiteral("closeBtn")), &QPushButton::clicked,
                this, [this] { closePick(); });
        window->addOverlay(menu, platform::OverlayKind::Sheet);
        menu->setGeometry(0, window->height(), w, kMenuHeight - (editable ? 0 : kMenuRowHeight));
        m_menu = menu;
    }
}

void OrderInfoViewController::orderMore() {
    buildMenu();
    if (!m_mask || !m_menu) {
        return;
    }
    QPointer<ui::SheetMask> mask(m_mask);
    QPointer<QWidget> menu(m_menu);
    mask->setAlpha(0);
    mask->show();
    mask->raise();
    menu->show();
    menu->raise();
    const int from = menu->y();
    const int to = menu->parentWidget() ? menu->parentWidget()->height() - menu->height() : from;
    platform::Animation::run(kMenuSlideMs, this, [mask, menu, from, to](qreal t) {
        if (mask) {
            mask->setAlpha(t);
        }
        if (menu) {
            menu->move(menu->x(), from + int((to - from) * t));
        }
    });
}

void OrderInfoViewController::closePick() {
    QPointer<ui::SheetMask> mask(m_mask);
    QPointer<QWidget> menu(m_menu);
    if (!mask && !menu) {
        return;
    }
    const int from = menu ? menu->y() : 0;
    const int to = menu && menu->parentWidget() ? menu->parentWidget()->height() : from;
    platform::Animation::run(
        kMenuSlideMs, this,
        [mask, menu, from, to](qreal t) {
            if (mask) {
                mask->setAlpha(1 - t);
            }
            if (menu) {
                menu->move(menu->x(), from + int((to - from) * t));
            }
        },
        [this] {
            // Closed, they leave the window, so nothing hidden takes a touch.
            delete m_mask.data();
            delete m_menu.data();
        });
}

bool OrderInfoViewController::isEditable(const QJsonObject& order) {
    // The service's "isedit" "0", and whatever it reports as cancelled, refused (a negative
    // "status") or done (the last step, "proccess" 60) even with another "isedit".
    return core::jsonText(order, "isedit") != QLatin1String("0") &&
           core::loaninput::leadingNumber(core::jsonText(order, "status")) >= 0 &&
           stepIndex(order) < kStepCount - 1;
}

void OrderInfoViewController::orderEidt() {
    if (!isEditable(m_orderInfo)) {
        return;
    }
    m_edit.getData(QStringLiteral("/product2/detail"),
                   {{QStringLiteral("productnum"), core::jsonText(m_orderInfo, "productnum")}},
                   [this](const QJsonValue& data) {
                       auto* edit = new OrderEditViewController;
                       edit->setTitle(QStringLiteral("编辑订单"));
                       edit->setProductInfo(data.toObject());
                       edit->setOrderInfo(m_orderInfo);
                       ui::ScreenPush::push(this, edit);
                   });
}

void OrderInfoViewController::orderCancel() {
    if (core::jsonText(m_orderInfo, "iscancel") == QLatin1String("0")) {
        return;
    }
    auto* cancel = new OrderCancleViewController;
    cancel->setTitle(QStringLiteral("取消原因"));
    cancel->setOrderInfo(m_orderInfo);
    ui::ScreenPush::push(this, cancel);
    closePick();
}

void OrderInfoViewController::askButtonAction() {
    kits::supportchat::GoodsCard card;
    card.goodsType = QStringLiteral("1");
    card.clientGoodsType = QStringLiteral("1");
    card.id = core::jsonText(m_orderInfo, "orderid");
    card.title = core::jsonText(m_orderInfo, "product_title");
    card.image = core::jsonText(m_orderInfo, "product_logo");
    card.price = amountText(m_orderInfo);
    kits::supportchat::SupportChatOptions options;
    // The order's own group; an order without one opens the chat without a group.
    options.groupId =
        core::jsonText(m_orderInfo.value(QLatin1String("kefu")).toObject(), "kf_team_code");
    options.agentId = QString();
    options.singleFlag = QStringLiteral("0");
    options.pushMode = true;
    options.userImage = core::jsonText(core::Session::shared().userInfo, "avatar");
    options.goods = card;
    ui::SupportChatEntry::open(this, options);
}

void OrderInfoViewController::backAction() {
    platform::NavigationController* stack = navigationController();
    if (!stack || stack->viewControllers().size() < 2) {
        return;
    }
    stack->popToViewController(1, true);
}

}  // namespace orders
