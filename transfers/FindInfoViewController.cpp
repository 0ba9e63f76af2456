/*
 * Shows a transfer to someone who may take it and lets them take it, cancel the take, chat, save
 * or share it. findInfo is the state that it all hangs on: viewDidLoad builds the page from it,
 * fill shows its values again, and buttonsFor derives from it which buttons or tip appear. A take
 * changes findInfo and refills the page, while a cancel leaves the page. When the outcome of
 * either is in doubt, readDetailAgain merges a fresh record into findInfo and fills the page from
 * that. findInfo has to be set before the view loads.
 */
#include "transfers/FindInfoViewController.h"

#include <QPushButton>
#include <QScrollArea>
#include <QUrl>

#include "core/Global.h"
#include "core/RCDataBaseManager.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/AttributedLabel.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/DisplayText.h"
#include "platform/Hud.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
#include "transfers/FindViewController.h"
#include "transfers/QiangViewController.h"
#include "transfers/TransferHeaderView.h"
#include "transfers/TransferRecord.h"
#include "ui/ChatOpener.h"
#include "ui/Form.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/share/ShareSheet.h"

namespace transfers {

namespace {

// The blocks are stacked by adding these up: the rows start at 1 + 150 + 10 = 161 and, with six
// rows of 44, the description starts at 161 + 264 + 10 = 435. buildRows and buildDescription each
// work out their own top, so a change of spacing has to be made in both.
constexpr int kHeaderHeight = 150;
constexpr int kRowHeight = 44;
constexpr quint32 kRowTitle = ui::theme::kRowTitle;

// Both tables are read by row index, while fill addresses the same rows through the enum (NameRow,
// AgeRow and so on), so the order here has to match the enum.
const char* const kRowTitles[FindInfoViewController::RowCount] = {
    "客户姓名", "客户年龄", "婚姻状况", "客户流水", "资产情况", "征信情况"};
const char* const kRowNames[FindInfoViewController::RowCount] = {
    "customerName",     "customerAge",    "customerMarriage",
    "customerTurnover", "customerAssets", "customerCredit"};

platform::PlainLabel* infoLabel(QWidget* parent, const QString& name, qreal size, quint32 colour) {
    auto* l = new platform::PlainLabel(parent);
    l->setObjectName(name);
    l->setFont(ui::theme::font(size));
    l->setTextColor(colour);
    return l;
}

}  // namespace

FindInfoViewController::FindInfoViewController(QWidget* parent)
    : platform::ViewController(parent), m_take(this), m_cancel(this) {
    setObjectName(QStringLiteral("FindInfoViewController"));
}

FindInfoViewController::~FindInfoViewController() = default;

// Works from the record alone and touches no widget. A status that is missing or not a number
// becomes 0 and falls to default, as does an unlisted one: no button and no tip.
FindInfoViewController::Buttons FindInfoViewController::buttonsFor(const QJsonObject& info) {
    Buttons b;
    const auto field = [&info](const char* key) { return TransferRecord::text(info, key); };
    switch (field("status").trimmed().toInt()) {
        case 10:
            b.tips = QStringLiteral("转单审核中");
            break;
        case 20:
            // The cancelled mark is tested before the taken one, so a record with both jcancel and
            // isjie at "1" shows the grey tip and not the cancel and chat buttons.
            if (field("jcancel") == QLatin1String("1")) {
                b.tips = QStringLiteral("本单已被您取消");
                b.greyTips = true;
            } else if (field("isjie") == QLatin1String("1")) {
                b.cancel = b.chat = true;
            } else {
                b.take = true;
            }
            break;
        case 25:
            b.cancel = b.chat = true;
            break;
        case 30:
            // The transfer is finished in either case; step "30" tells that this user's own take
            // was the one that succeeded.
            b.tips = field("step") == QLatin1String("30") ? QStringLiteral("我已成功接单")
                                                          : QStringLiteral("本单已完结");
            break;
        default:
            break;
    }
    return b;
}

// The order of the build calls matters: buildDescription leaves m_descriptionBottom for
// buildButtons, and the widgets that fill writes to without a check are all made here.
void FindInfoViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();

    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("pageContent"));
    m_content->resize(w, 470);
    m_scrollView->setWidget(m_content);
    ui::theme::filledView(this, QStringLiteral("topLine"), ui::theme::hex(ui::theme::kBorder))
        ->setGeometry(0, 0, w, 1);

    // Share outermost, then the heart.
    m_shareButton =
        new platform::BarButtonItem(QIcon(platform::imageNamed(QStringLiteral("qx_zd_icon_share"))),
                                    QStringLiteral("分享"), this);
    m_shareButton->setObjectName(QStringLiteral("shareButton"));
    connect(m_shareButton, &platform::BarButtonItem::triggered, this, [this] { shareClick(); });
    m_saveButton = new platform::BarButtonItem(QIcon(), QStringLiteral("收藏"), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setCheckable(true);  // the heart: checked while the transfer is saved
    connect(m_saveButton, &platform::BarButtonItem::triggered, this, [this] { saveClick(); });
    navigationItem()->setRightBarButtonItems({m_shareButton, m_saveButton});

    // The record to be saved is built once, from findInfo as it is at load. Whether the heart
    // starts checked is looked up in the database by orderid.
    m_saveModel = TransferRecord::saveModel(findInfo);
    setSaved(core::RCDataBaseManager::shareInstance().getZhuanFromDB(
        TransferRecord::text(findInfo, "orderid")));

    buildHeader(w);
    buildRows(w);
    buildDescription(w);
    buildButtons(w);

    // The share data; the image loads now, so that a share can carry it once it has come.
    const QJsonObject shareInfo = findInfo.value(QLatin1String("share")).toObject();
    m_share = new ui::ShareSheet(this);
    m_share->setShare(shareInfo);
    m_share->closesAfterChat = false;
    // Resizes that came before the scroll view existed were skipped, so it gets its first geometry
    // here.
    layOut();
}

void FindInfoViewController::buildHeader(int w) {
    m_header = new TransferHeaderView(m_content);
    m_header->setGeometry(0, 1, w, kHeaderHeight);
    m_header->setAvatar(TransferRecord::text(findInfo, "avatar"));
    // The same label as the header's own, offered as a field of the page; it is not a second
    // widget.
    statusLabel = m_header->statusLabel;
}

void FindInfoViewController::buildRows(int w) {
    const int top = 1 + kHeaderHeight + 10;
    QWidget* band = ui::theme::filledView(m_content, QStringLiteral("customerBand"), Qt::white);
    band->setGeometry(0, top, w, kRowHeight * RowCount);
    for (int i = 0; i < RowCount; ++i) {
        auto* title = infoLabel(band, QString::fromLatin1(kRowNames[i]) + QStringLiteral("Title"),
                                14, kRowTitle);
        title->setText(QString::fromUtf8(kRowTitles[i]));
        title->setGeometry(15, i * kRowHeight, 90, kRowHeight);
        m_rowValues[i] = infoLabel(band, QString::fromLatin1(kRowNames[i]), 14, ui::theme::kText);
        // Starts at 110 and ends 15 before the right edge; a longer value is cut with an ellipsis
        // instead of wrapping, as the row height is fixed.
        m_rowValues[i]->setGeometry(110, i * kRowHeight, w - 125, kRowHeight);
        m_rowValues[i]->setElidesTail(true);
        // Each line lies on the top edge of its row, so the first row has none.
        if (i > 0) {
            ui::theme::filledView(band, QStringLiteral("rowLine"),
                                  ui::theme::hex(ui::theme::kHairline))
                ->setGeometry(15, i * kRowHeight, w - 15, 1);
        }
    }
}

void FindInfoViewController::buildDescription(int w) {
    const int top = 1 + kHeaderHeight + 10 + kRowHeight * RowCount + 10;
    m_textBG = ui::theme::filledView(m_content, QStringLiteral("textBG"), Qt::white);
    auto* heading = infoLabel(m_textBG, QStringLiteral("xiangqingTitle"), 14, kRowTitle);
    heading->setText(QStringLiteral("业务说明"));
    heading->setGeometry(15, 8, w - 30, 24);
    m_xiangqing = infoLabel(m_textBG, QStringLiteral("xiangqing"), 14, ui::theme::kText);
    m_xiangqing->setWordWrap(true);
    m_xiangqing->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_xiangqing->setText(
        platform::withoutDirectionControls(TransferRecord::text(findInfo, "content")));
    // Measured after the text and the word wrap are set. At least 20 is kept below, so an empty
    // description still leaves one line of room.
    const int textHeight = m_xiangqing->heightForWidth(w - 40);
    m_xiangqing->setGeometry(20, 36, w - 40, qMax(20, textHeight));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A text 60 high covers y
    // 36 to 95, which makes the block 95 + 1 + 10 = 106 high and, from a top of 435, puts
    // m_descriptionBottom at 541.
    m_textBG->setGeometry(0, top, w, m_xiangqing->geometry().bottom() + 1 + 10);
    ui::theme::filledView(m_textBG, QStringLiteral("textLineDown"),
                          ui::theme::hex(ui::theme::kHairline))
        ->setGeometry(0, m_textBG->height() - 1, w, 1);
    m_descriptionBottom = m_textBG->geometry().bottom() + 1;
}

// The take button, the cancel and chat pair and the tip all share one top, since showButtons shows
// only what the current state calls for. With a description ending at 541 the top is 561 and the
// content is 561 + 80 = 641 high.
void FindInfoViewController::buildButtons(int w) {
    const int top = m_descriptionBottom + 20;
    comfirBtn = ui::form::button(m_content, QStringLiteral("comfirBtn"), QStringLiteral("我要接单"),
                                 ui::theme::kAccent, 25);
    comfirBtn->setGeometry(20, top, w - 40, 50);
    connect(comfirBtn, &QPushButton::clicked, this, [this] { qiang(); });

    // Leaves 20 at both sides and 10 between the two buttons: at a width of 360 each is 155 wide,
    // the first from 20 to 175 and the second from 185 to 340.
    const int half = (w - 50) / 2;
    cancelBtn = ui::form::button(m_content, QStringLiteral("cancelBtn"), QStringLiteral("取消接单"),
                                 ui::theme::kWhite, 20);
    cancelBtn->setStyleSheet(
        QStringLiteral(
            "QPushButton{background:%1;color:%2;border:1px solid %2;border-radius:20px;}")
            .arg(ui::theme::css(ui::theme::kWhite), ui::theme::css(ui::theme::kAccent)));
    cancelBtn->setGeometry(20, top, half, 40);
    connect(cancelBtn, &QPushButton::clicked, this, [this] { cancel(); });
    chatBtn = ui::form::button(m_content, QStringLiteral("chatBtn"), QStringLiteral("联系转单人"),
                               ui::theme::kAccent, 20);
    chatBtn->setGeometry(w / 2 + 5, top, half, 40);
    connect(chatBtn, &QPushButton::clicked, this, [this] { chatButton(); });

    tips = infoLabel(m_content, QStringLiteral("tips"), 15, ui::theme::kAccent);
    tips->setAlignment(Qt::AlignCenter);
    tips->setGeometry(20, top, w - 40, 40);
    m_content->resize(w, qMax(470, top + 50 + 30));
}

void FindInfoViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layOut();
}

// Called from resizeEvent too, which can run before viewDidLoad. The scroll view starts at y 1 to
// leave the top line uncovered, and qMax keeps its height from going negative on a page of no
// height.
void FindInfoViewController::layOut() {
    if (m_scrollView) {
        m_scrollView->setGeometry(0, 1, width(), qMax(0, height() - 1));
    }
}

// Filled on every appearance, so a findInfo changed while the page was covered is shown on return.
// The page log begun here is ended under the same name in viewWillDisappear.
void FindInfoViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
    fill();
}

void FindInfoViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

// Also run after a take and after a fresh read. It writes to the widgets without a check, so the
// view has to be loaded.
void FindInfoViewController::fill() {
    const auto field = [this](const char* key) { return TransferRecord::text(findInfo, key); };
    m_header->fill(findInfo);
    m_rowValues[NameRow]->setText(field("i_realname"));
    m_rowValues[AgeRow]->setText(TransferRecord::ageText(field("agetypeid")));
    m_rowValues[MarriageRow]->setText(TransferRecord::marriageText(field("p_m")));
    m_rowValues[TurnoverRow]->setText(TransferRecord::wanYuan(field("m_money")));
    m_rowValues[AssetsRow]->setText(TransferRecord::assetsText(field("zc")));
    m_rowValues[CreditRow]->setText(TransferRecord::creditText(field("zx")));
    m_header->showStatus(field("status"));
    showButtons();
}

// Each control is set every time, shown or hidden, so nothing is left over from the state before.
void FindInfoViewController::showButtons() {
    const Buttons b = buttonsFor(findInfo);
    comfirBtn->setVisible(b.take);
    cancelBtn->setVisible(b.cancel);
    chatBtn->setVisible(b.chat);
    tips->setText(b.tips);
    tips->setVisible(!b.tips.isEmpty());
    tips->setTextColor(b.greyTips ? ui::theme::hex(ui::theme::kBorder)
                                  : ui::theme::hex(ui::theme::kAccent));
}

// Sends the take. On success the page does not read the transfer again but marks the take in
// findInfo itself; when the outcome is in doubt, the object made by lost brings in
// readDetailAgain.
void FindInfoViewController::qiang() {
    kits::analytics::Analytics::shared().event(QStringLiteral("jie_detail_jie"));
    m_take.submit(
        QStringLiteral("/shuai2/qiang"),
        {{QStringLiteral("orderid"), TransferRecord::text(findInfo, "orderid")}},
        [this](const QJsonValue&) {
            // The alert is answered later, when the page may already be gone; the QPointer is null
            // then and no overlay is opened.
            QPointer<FindInfoViewController> self(this);
            platform::AlertView::showAlert(ui::form::kTitle, kTakenText, {ui::form::kOk}, this,
                                           [self](int) {
                                               // Then the take overlay.
                                               if (self) {
                                                   self->openQiang();
                                               }
                                           });
            platform::NotificationCenter::defaultCenter().postNotification(
                FindViewController::kReloadNotification, QVariant::fromValue<QObject*>(this));
            // With status 20 and no jcancel of "1", this makes buttonsFor give cancel and chat in
            // place of the take button.
            findInfo.insert(QStringLiteral("isjie"), QStringLiteral("1"));
            fill();
        },
        lost(kTakeLostText));
}

// Shared by take and cancel, which differ only in the text shown when the answer does not arrive.
ui::FormRequest::Lost FindInfoViewController::lost(const QString& text) {
    ui::FormRequest::Lost lost(text);
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) { readDetailAgain(done); };
    // "您已接过此单" and "您没有接这一单" can follow a take or a cancel already made.
    lost.afterRefusal = true;
    return lost;
}

// Reads the transfer once more and tells done how it went. Each path ends in exactly one call,
// done() or done.failed(), and a new early return has to keep to that.
void FindInfoViewController::readDetailAgain(const ui::FormRequest::ReadDone& done) {
    core::Global::getData(
        QStringLiteral("/shuai2/detail"),
        {{QStringLiteral("orderid"), TransferRecord::text(findInfo, "orderid")}}, this,
        [this, done](const QJsonValue& data) {
            const QJsonObject fresh = data.toObject();
            if (TransferRecord::text(fresh, "orderid") !=
                TransferRecord::text(findInfo, "orderid")) {
                done.failed();  // not this transfer: its state is still unknown
                return;
            }
            // Joins the two marks that tell how the take stands, for instance "10" when taken and
            // "11" when taken and then cancelled. The old value has to be read before the merge
            // below overwrites findInfo.
            const auto take = [](const QJsonObject& info) {
                return TransferRecord::text(info, "isjie") + TransferRecord::text(info, "jcancel");
            };
            const QString before = take(findInfo);
            // Merged key by key instead of replacing the object, so fields that the detail's
            // answer does not carry stay in findInfo.
            for (auto it = fresh.begin(); it != fresh.end(); ++it) {
                findInfo.insert(it.key(), it.value());
            }
            fill();
            // My takes list shows the take as it now stands.
            if (take(findInfo) != before) {
                platform::NotificationCenter::defaultCenter().postNotification(
                    FindViewController::kReloadNotification, QVariant::fromValue<QObject*>(this));
            }
            // Comes after fill, so the page already shows the new state when the request hears
            // that the read has ended.
            done();
        },
        // The alert has said what happened; a failed read adds none over it.
        [done](const QString&) { done.failed(); });
}

// Both records are set before the push, so that the overlay has them by the time its view loads.
// They hold findInfo as it is at this moment, with the take already marked in it.
void FindInfoViewController::openQiang() {
    auto* overlay = new QiangViewController;
    overlay->qiangInfo = findInfo;
    overlay->qiangInfo1 = findInfo;
    ui::ScreenPush::push(this, overlay);
}

// Asks first and sends only after a yes. Unlike a take, a successful cancel does not alter
// findInfo: the page is popped once the user has answered the alert.
void FindInfoViewController::cancel() {
    kits::analytics::Analytics::shared().event(QStringLiteral("jie_detail_cancle"));
    if (m_cancel.isBusy()) {
        return;  // no question for a cancel that cannot go out
    }
    platform::AlertView::showAlert(
        ui::form::kTitle, kCancelQuestion, {QStringLiteral("再考虑一下"), ui::form::kOk}, this,
        [this](int index) {
            // Index 1 is the OK button, the second in the list above; any other answer drops the
            // cancel.
            if (index != 1) {
                return;
            }
            m_cancel.submit(
                QStringLiteral("/shuai2/cancel"),
                {{QStringLiteral("orderid"), TransferRecord::text(findInfo, "orderid")}},
                [this](const QJsonValue&) {
                    platform::AlertView::showAlert(
                        ui::form::kTitle, kCancelledText, {ui::form::kOk}, this, [this](int) {
                            // The page may have no navigation controller by the time the alert is
                            // answered.
                            if (navigationController()) {
                                navigationController()->popViewController(true);
                            }
                        });
                },
                lost(kCancelLostText));
        });
}

// The chat is with the person who passed the transfer on, whose id and name are in c_userid and
// c_jname, not with the customer in i_realname.
void FindInfoViewController::chatButton() {
    ui::ChatOpener::open(this, nullptr, TransferRecord::text(findInfo, "c_userid"),
                         TransferRecord::text(findInfo, "c_jname"),
                         TransferRecord::text(findInfo, "avatar"));
}

// Changes only the page's state and the heart, never the database. The check mark is set along
// with the icon because a checkable button also flips its own check on a tap.
void FindInfoViewController::setSaved(bool saved) {
    m_saved = saved;
    if (m_saveButton) {
        const QString name = saved ? kSavedIcon : kUnsavedIcon;
        m_saveButton->setImage(QIcon(platform::imageNamed(name)));
        m_saveButton->setChecked(saved);
        m_saveButton->setProperty("imageName", name);
    }
}

// m_saved decides between adding and removing, not the button's check mark. The message and the
// new state follow only when the database call reports success. Adding stores the record built at
// load, removing goes by orderid.
void FindInfoViewController::saveClick() {
    auto& db = core::RCDataBaseManager::shareInstance();
    // The message is laid over the navigation controller when there is one, else over the page.
    // The casts give both branches of the conditional the same type.
    QWidget* hudView = navigationController() ? static_cast<QWidget*>(navigationController())
                                              : static_cast<QWidget*>(this);
    if (!m_saved) {
        if (db.insertZhuanToDB(m_saveModel)) {
            platform::Hud::showText(QStringLiteral("收藏成功"), {}, hudView);
            setSaved(true);
        }
    } else if (db.deleteZhuanFromDB(TransferRecord::text(findInfo, "orderid"))) {
        platform::Hud::showText(QStringLiteral("取消收藏"), {}, hudView);
        setSaved(false);
    }
}

// The sheet got its data in viewDidLoad, so a tap only has to show it.
void FindInfoViewController::shareClick() {
    m_share->showMask(true);
}

}  // namespace transfers
