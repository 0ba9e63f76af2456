#include "transfers/MyZhuanInfoViewController.h"

#include <QPushButton>
#include <QUrl>

#include "core/Global.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/PagingScrollView.h"
#include "platform/PlainLabel.h"
#include "transfers/AddShuaiViewController.h"
#include "transfers/ChoosePeopleViewController.h"
#include "transfers/CustomInfoViewController.h"
#include "transfers/TransferHeaderView.h"
#include "transfers/TransferRecord.h"
#include "ui/Form.h"
#include "ui/SCNavTabBar.h"
#include "ui/ScreenPush.h"
#include "ui/StackScreens.h"
#include "ui/Theme.h"
#include "ui/share/ShareSheet.h"

namespace transfers {

namespace {
const QColor kOwnDetailGrey = ui::theme::sheetGrey();
constexpr int kStripHeight = 44;
constexpr int kBottomArea = 85;
}  // namespace

MyZhuanInfoViewController::MyZhuanInfoViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("MyZhuanInfoViewController"));
}

MyZhuanInfoViewController::~MyZhuanInfoViewController() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MyZhuanInfoViewController::viewDidLoad() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kOwnDetailGrey);
    setPalette(palette);
    const int w = platform::Device::screenSize().width();

    // The current record is kept; nothing of it is shown.
    core::Global::getData(QStringLiteral("/shuai2/detail"),
                          {{QStringLiteral("orderid"), TransferRecord::text(findInfo, "orderid")}},
                          this, [this](const QJsonValue& data) { m_alDic = data.toObject(); }, {});
    navigationItem()->setBackBarButtonTitle(QString());

    m_shareButton =
        new platform::BarButtonItem(QIcon(platform::imageNamed(QStringLiteral("qx_zd_icon_share"))),
                                    QStringLiteral("分享"), this);
    m_shareButton->setObjectName(QStringLiteral("shareButton"));
    connect(m_shareButton, &platform::BarButtonItem::triggered, this, [this] { shareClick(); });
    m_editButton =
        new platform::BarButtonItem(QIcon(platform::imageNamed(QStringLiteral("qx_zd_icon_edit"))),
                                    QStringLiteral("修改"), this);
    m_editButton->setObjectName(QStringLiteral("editButton"));
    connect(m_editButton, &platform::BarButtonItem::triggered, this, [this] { editClick(); });

    m_header = new TransferHeaderView(this);
    m_header->move(0, 1);
    m_header->setAvatar(TransferRecord::text(findInfo, "avatar"));

    m_page1 = new CustomInfoViewController;
    m_page1->findInfo = findInfo;
    m_page2 = new ChoosePeopleViewController;
    m_page2->setTitle(QStringLiteral("联系接单人"));
    m_page2->currentStatic = QStringLiteral("MyZhuan");
    m_page2->infoDictionary = findInfo;
    m_page2->parentnavigationController = navigationController();

    m_navTabBar = new ui::SCNavTabBar(QRect(0, kStripTop, w, kStripHeight), false, this);
    m_navTabBar->setObjectName(QStringLiteral("navTabBar"));
    m_navTabBar->setIsShadow(false);
    m_navTabBar->setDelegate(this);
    m_navTabBar->setBackgroundColor(Qt::white);
    m_navTabBar->setLineColor(ui::theme::hex(ui::theme::kAccent));
    m_navTabBar->setItemTitles({QStringLiteral("客户贷款信息"), QStringLiteral("联系接单人")});
    m_navTabBar->updateData();

    m_mainView = new platform::PagingScrollView(this);
    m_mainView->setObjectName(QStringLiteral("mainView"));
    m_mainView->setBounces(false);
    for (platform::ViewController* page : {static_cast<platform::ViewController*>(m_page1),
                                           static_cast<platform::ViewController*>(m_page2)}) {
        addChildViewController(page);
        page->loadViewIfNeeded();
    }
    m_mainView->setPages({m_page1, m_page2});
    connect(m_mainView, &platform::PagingScrollView::contentOffsetChanged, this, [this] {
        m_currentIndex = m_mainView->contentOffset() / qMax(1, m_mainView->width());
        m_navTabBar->setCurrentItemIndex(m_currentIndex);
    });

    confirmBtn = ui::form::button(this, QStringLiteral("confirmBtn"), QStringLiteral("选择接单人"),
                                  ui::theme::kAccent, 25);
    connect(confirmBtn, &QPushButton::clicked, this, [this] { choosePeople(); });
    noticeView = new platform::PlainLabel(this);
    noticeView->setObjectName(QStringLiteral("noticeView"));
    noticeView->setFont(ui::theme::font(15));
    noticeView->setTextColor(ui::theme::kSecondaryText);
    noticeView->setAlignment(Qt::AlignCenter);
    noticeView->setText(QStringLiteral("本单交易已结束"));

    const QJsonObject shareInfo = findInfo.value(QLatin1String("share")).toObject();
    m_share = new ui::ShareSheet(this);
    m_share->setShare(shareInfo);
    m_share->closesAfterChat = false;

    auto& centre = platform::NotificationCenter::defaultCenter();
    centre.addObserver(
        this, ChoosePeopleViewController::kCountNotification,
        [this](const platform::Notification& n) { setPage2Title(n.object.toString()); });
    centre.addObserver(
        this, ChoosePeopleViewController::kStatusNotification,
        [this](const platform::Notification& n) { setButtonStatus(n.object.toString()); });
    ui::theme::filledView(this, QStringLiteral("topLine"), ui::theme::hex(ui::theme::kBorder))
        ->setGeometry(0, 0, w, 1);
    layOut();
}

void MyZhuanInfoViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layOut();
}

void MyZhuanInfoViewController::layOut() {
    if (!m_mainView) {
        return;
    }
    const int w = width();
    const int top = kStripTop + kStripHeight;
    m_mainView->setGeometry(0, top, w, qMax(0, height() - top - kBottomArea));
    confirmBtn->setGeometry(30, height() - kBottomArea + 17, w - 60, 50);
    noticeView->setGeometry(30, height() - kBottomArea + 17, w - 60, 50);
}

void MyZhuanInfoViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    m_page2->parentnavigationController = navigationController();
    m_header->fill(findInfo);
    applyStatus();
    m_page1->fill();  // the pages come into view with this screen
}

void MyZhuanInfoViewController::applyStatus() {
    const QString status = TransferRecord::text(findInfo, "status");
    m_header->showStatus(status);
    if (status == QLatin1String("20")) {
        navigationItem()->setRightBarButtonItems({m_editButton, m_shareButton});
    } else if (status == QLatin1String("30")) {
        navigationItem()->setRightBarButtonItems({m_shareButton});
    }
    confirmBtn->setVisible(status == QLatin1String("20"));
    noticeView->setVisible(status != QLatin1String("10") && status != QLatin1String("20"));
}

void MyZhuanInfoViewController::itemDidSelectedWithIndex(int index) {
    m_mainView->scrollToPage(index, false);
}

void MyZhuanInfoViewController::setPage2Title(const QString& count) {
    if (count.toInt() != 0) {
        m_navTabBar->setBtnTitle(QStringLiteral("联系接单人(%1)").arg(count), 1);
    }
}

void MyZhuanInfoViewController::setButtonStatus(const QString& status) {
    findInfo.insert(QStringLiteral("status"), status);
    m_page2->reload();
}

void MyZhuanInfoViewController::updateXiangqing(const QString& text) {
    findInfo.insert(QStringLiteral("content"), text);
    m_page1->turnDetailStr = text;
}

void MyZhuanInfoViewController::showRead(const platform::NavigationController* stack,
                                         const QJsonObject& record) {
    const QString orderid = TransferRecord::text(record, "orderid");
    if (orderid.isEmpty() || !record.contains(QLatin1String("content"))) {
        return;
    }
    for (const QPointer<MyZhuanInfoViewController>& detail :
         ui::screensOnStack<MyZhuanInfoViewController>(stack)) {
        if (detail && TransferRecord::text(detail->findInfo, "orderid") == orderid) {
            detail->updateXiangqing(TransferRecord::text(record, "content"));
            if (detail->m_page1) {
                detail->m_page1->fill();
            }
        }
    }
}

void MyZhuanInfoViewController::shareClick() {
    m_share->showMask(true);
}

void MyZhuanInfoViewController::editClick() {
    auto* edit = new AddShuaiViewController;
    edit->confirmStatic = QStringLiteral("update");
    edit->shuaiDetailDic = findInfo;
    connect(edit, &AddShuaiViewController::edited, this,
            &MyZhuanInfoViewController::updateXiangqing);
    ui::ScreenPush::push(this, edit);
}

void MyZhuanInfoViewController::choosePeople() {
    auto* chooser = new ChoosePeopleViewController;
    chooser->infoDictionary = findInfo;
    ui::ScreenPush::push(this, chooser);
}

}  // namespace transfers
