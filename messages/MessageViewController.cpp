#include "messages/MessageViewController.h"

#include <QLabel>
#include <QThread>

#include "core/RCDataBaseManager.h"
#include "kits/im/RCIM.h"
#include "platform/Device.h"
#include "platform/DisplayText.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/StatusBar.h"
#include "platform/TableView.h"
#include "ui/MessageBadge.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

namespace messages {

namespace {
constexpr quint32 kListBackground = ui::theme::kPanelGrey;
constexpr quint32 kCaptionGrey = ui::theme::kCaption;
}  // namespace

MessageViewController::MessageViewController(QWidget* parent)
    : kits::im::RCConversationListViewController(parent) {
    setObjectName(QStringLiteral("MessageViewController"));
    setDisplayConversationTypes(ui::messagebadge::conversationTypes());
}

int MessageViewController::portraitSize() {
    const QString model = platform::Device::model();
    const bool iPhone =
        model == QLatin1String("iPhone") || model == QLatin1String("iPhone Simulator");
    return iPhone && platform::Device::screenSize().height() == 736 ? 56 : 46;
}

void MessageViewController::viewDidLoad() {
    kits::im::RCConversationListViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ui::theme::hex(kListBackground));
    setPalette(palette);
    conversationListTableView->setBackgroundColor(ui::theme::hex(kListBackground));
    // No separators below the last row.
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("emptyFooter"));
    footer->resize(0, 0);
    conversationListTableView->setTableFooterView(footer);
    buildHeader();
}

void MessageViewController::buildHeader() {
    const int p = portraitSize();
    headerView = ui::theme::filledView(nullptr, QStringLiteral("headerView"),
                                       ui::theme::hex(kListBackground));
    headerView->resize(width(), p + 58);

    systemMessageRow = new QPushButton(headerView);
    systemMessageRow->setObjectName(QStringLiteral("systemMessageRow"));
    systemMessageRow->setAccessibleName(QStringLiteral("系统消息"));
    systemMessageRow->setFlat(true);
    systemMessageRow->setCursor(Qt::PointingHandCursor);
    systemMessageRow->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: white; }"
                       "QPushButton:pressed { background: %1; }")
            .arg(ui::theme::css(ui::theme::kPressedGrey)));
    connect(systemMessageRow, &QPushButton::clicked, this,
            &MessageViewController::openSystemMessages);

    systemMessageImage = new QLabel(systemMessageRow);
    systemMessageImage->setObjectName(QStringLiteral("systemMessageImage"));
    systemMessageImage->setPixmap(platform::imageNamed(QStringLiteral("qx_mass_normal")));
    systemMessageImage->setScaledContents(true);

    auto* title = new platform::PlainLabel(QStringLiteral("系统消息"), systemMessageRow);
    title->setObjectName(QStringLiteral("systemMessageTitle"));
    title->setFont(ui::theme::font(14));
    systemMessageTitle = title;

    arrowImage = new QLabel(systemMessageRow);
    arrowImage->setObjectName(QStringLiteral("arrowImage"));
    arrowImage->setPixmap(platform::imageNamed(QStringLiteral("right-1")));
    arrowImage->setScaledContents(true);
    for (QWidget* child :
         {static_cast<QWidget*>(systemMessageImage), static_cast<QWidget*>(systemMessageTitle),
          static_cast<QWidget*>(arrowImage)}) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    auto* caption = new platform::PlainLabel(QStringLiteral("最近联系的朋友"), headerView);
    caption->setObjectName(QStringLiteral("connect_mes_title"));
    caption->setFont(ui::theme::font(10));
    caption->setTextColor(kCaptionGrey);
    connect_mes_title = caption;

    layoutHeader();
    setConversationListHeaderView(headerView);
}

void MessageViewController::layoutHeader() {
    if (!headerView) {
        return;
    }
    const int p = portraitSize();
    const int w = width();
    const int rowHeight = p + 20;
    systemMessageRow->setGeometry(0, 10, w, rowHeight);
    systemMessageImage->setGeometry(10, 10, p, p);
    systemMessageTitle->setGeometry(p + 18, rowHeight / 2 - 11, 100, 22);
    arrowImage->setGeometry(w - 22, rowHeight / 2 - 6, 12, 12);
    connect_mes_title->setGeometry(15, p + 35, 100, 22);
}

void MessageViewController::resizeEvent(QResizeEvent* event) {
    kits::im::RCConversationListViewController::resizeEvent(event);
    layoutHeader();
}

void MessageViewController::viewWillAppear(bool animated) {
    kits::im::RCConversationListViewController::viewWillAppear(animated);
    platform::StatusBar::setStyle(platform::StatusBar::Style::Default, true);
    // A plain bar without its bottom hairline while the list shows.
    if (platform::NavigationController* nav = navigationController()) {
        nav->navigationBar()->setBackgroundImage(QPixmap());
    }
    updateBadgeValueForTabBarItem();
}

void MessageViewController::viewWillDisappear(bool animated) {
    kits::im::RCConversationListViewController::viewWillDisappear(animated);
    if (platform::NavigationController* nav = navigationController()) {
        nav->navigationBar()->resetBackgroundImage();
    }
}

void MessageViewController::openSystemMessages() {
    platform::ViewController* list = ui::routes::systemMessages();
    if (list) {
        list->setTitle(QStringLiteral("系统消息"));
    }
    ui::ScreenPush::push(this, list);
}

void MessageViewController::onSelectedTableRow(const kits::im::RCConversation& conversation) {
    const QString name = conversation.conversationTitle.isEmpty() ? conversation.targetId
                                                                  : conversation.conversationTitle;
    const QString title = QStringLiteral("与 %1 ").arg(platform::withoutDirectionControls(name));
    platform::ViewController* chat =
        ui::routes::conversation(conversation.conversationType, conversation.targetId, title);
    if (chat) {
        chat->setTitle(title);
    }
    ui::ScreenPush::push(this, chat);
}

void MessageViewController::didDeleteConversationCell(
    const kits::im::RCConversation& conversation) {
    // The row is gone; its messages, then the number exchanged with the peer.
    kits::im::RCIM::shared()->clearMessages(conversation.conversationType, conversation.targetId);
    core::RCDataBaseManager::shareInstance().deletePhoneNum(conversation.targetId);
}

void MessageViewController::notifyUpdateUnreadMessageCount() {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &MessageViewController::updateBadgeValueForTabBarItem,
                                  Qt::QueuedConnection);
        return;
    }
    updateBadgeValueForTabBarItem();
}

void MessageViewController::updateBadgeValueForTabBarItem() {
    ui::messagebadge::update(tabBarController());
}

}  // namespace messages
