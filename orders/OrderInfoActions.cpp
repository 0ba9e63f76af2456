// OrderInfoViewController: the bottom menu and what the page opens (edit, cancel, chat, back).
#include <QAbstractButton>

#include "core/JsonText.h"
#include "core/LoanInput.h"
#include "core/Session.h"
#include "kits/supportchat/SupportChatViewController.h"
#include "orders/OrderCancleViewController.h"
#include "orders/OrderEditViewController.h"
#include "orders/OrderInfoViewController.h"
#include "platform/ActionSheet.h"
#include "platform/Window.h"
#include "ui/ScreenPush.h"
#include "ui/SupportChatEntry.h"
#include "ui/Theme.h"

namespace orders {

void OrderInfoViewController::orderMore() {
    platform::Window* window = platform::Window::keyWindow();
    if (!window || m_sheet) {
        return;
    }
    // An order that may no longer be edited offers no "修改订单".
    const bool editable = isEditable(m_orderInfo);
    QStringList titles{QStringLiteral("修改订单"), QStringLiteral("取消订单")};
    QList<QColor> colours{ui::theme::hex(ui::theme::kAccent),
                          ui::theme::hex(ui::theme::kWarningRed),
                          ui::theme::hex(ui::theme::kSecondaryText)};
    if (!editable) {
        titles.removeFirst();
        colours.removeFirst();
    }
    auto* sheet =
        new platform::ActionSheet(QString(), nullptr, QStringLiteral("关闭"), QString(), titles);
    sheet->setObjectName(QStringLiteral("MenuList"));
    sheet->setMenuLook(ui::theme::font(16), kMenuRowHeight, colours,
                       kMenuHeight - 3 * kMenuRowHeight);
    const QStringList names{QStringLiteral("editBtn"), QStringLiteral("cancelBtn")};
    for (int i = 0; i < titles.size(); ++i) {
        sheet->buttonAt(i)->setObjectName(names.at(i + (editable ? 0 : 1)));
    }
    sheet->buttonAt(sheet->cancelButtonIndex())->setObjectName(QStringLiteral("closeBtn"));
    sheet->setHandler(this, [this, editable](int index) {
        // The sheet closes itself on any row.
        const int row = index + (editable ? 0 : 1);
        if (row == 0) {
            orderEidt();
        } else if (row == 1) {
            orderCancel();
        }
    });
    m_sheet = sheet;
    sheet->showInView(window);
}

void OrderInfoViewController::closePick() {
    if (m_sheet && !m_sheet->isHidden()) {
        m_sheet->dismissWithClickedButtonIndex(m_sheet->cancelButtonIndex(), true);
    }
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
    ui::ScreenPush::popToSecond(this);
}

}  // namespace orders
