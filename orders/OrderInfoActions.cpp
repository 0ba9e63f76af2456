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
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/SupportChatEntry.h"
#include "ui/Theme.h"

namespace orders {

void OrderInfoViewController::orderMore() {
    platform::Window* window = platform::Window::keyWindow();
    if (!window || m_sheet) {
        return;
    }
    // The menu offers only what the order still allows; one that allows neither says so
    // rather than open a menu whose rows would do nothing.
    enum class Row { Edit, Cancel };
    QList<Row> rows;
    if (isEditable(m_orderInfo)) {
        rows.append(Row::Edit);
    }
    if (isCancellable(m_orderInfo)) {
        rows.append(Row::Cancel);
    }
    if (rows.isEmpty()) {
        ui::form::alert(kNoActionText, nullptr);
        return;
    }
    QStringList titles;
    QList<QColor> colours;
    QStringList names;
    for (const Row row : rows) {
        const bool edit = row == Row::Edit;
        titles.append(edit ? QStringLiteral("修改订单") : QStringLiteral("取消订单"));
        colours.append(ui::theme::hex(edit ? ui::theme::kAccent : ui::theme::kWarningRed));
        names.append(edit ? QStringLiteral("editBtn") : QStringLiteral("cancelBtn"));
    }
    colours.append(ui::theme::hex(ui::theme::kSecondaryText));
    auto* sheet =
        new platform::ActionSheet(QString(), nullptr, QStringLiteral("关闭"), QString(), titles);
    sheet->setObjectName(QStringLiteral("MenuList"));
    sheet->setMenuLook(ui::theme::font(16), kMenuRowHeight, colours,
                       kMenuHeight - 3 * kMenuRowHeight);
    for (int i = 0; i < names.size(); ++i) {
        sheet->buttonAt(i)->setObjectName(names.at(i));
    }
    sheet->buttonAt(sheet->cancelButtonIndex())->setObjectName(QStringLiteral("closeBtn"));
    sheet->setHandler(this, [this, rows](int index) {
        // The sheet closes itself on any row; "关闭" comes after the order's rows.
        if (index < 0 || index >= rows.size()) {
            return;
        }
        if (rows.at(index) == Row::Edit) {
            orderEidt();
        } else {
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

bool OrderInfoViewController::isCancellable(const QJsonObject& order) {
    return core::jsonText(order, "iscancel") != QLatin1String("0") &&
           core::loaninput::leadingNumber(core::jsonText(order, "status")) >= 0;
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
    if (!isCancellable(m_orderInfo)) {
        // A menu opened before the order changed: the tap says why nothing opens.
        closePick();
        ui::form::alert(kCannotCancelText, nullptr);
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
