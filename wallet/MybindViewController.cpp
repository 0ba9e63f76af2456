/*
 * Shows the bound cards in a table with one extra row for adding, and puts each change behind the
 * payment password. Lists arrive through reloadData or readList, and both store them with
 * setBindInfo, which replaces m_bindInfo and redraws the table. An action runs from a tap through
 * askPassword and passwordGiven to the password check, and from there to unbind, the provider's
 * page or the SMS screen. m_attempt ties the typed digits to the latest question. m_next carries
 * both the removal and the request for the provider's page, so a new removal is ignored while
 * either is under way.
 */
#include "wallet/MybindViewController.h"

#include <QJsonObject>
#include <QPushButton>
#include <memory>

#include "core/Global.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/NavigationItem.h"
#include "platform/TableView.h"
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/web/WebModuleLoader.h"
#include "wallet/BindbankViewController.h"
#include "wallet/LMPopInputPasswordView.h"
#include "wallet/MybindTableViewCell.h"
#include "wallet/SetPwdViewController.h"
#include "wallet/WalletForm.h"

namespace wallet {

const QString MybindViewController::kUnbindLostText = QStringLiteral(
    "未能收到解除绑定结果，这张银行卡可能已经解除绑定。"
    "请在银行卡列表中查看，列表中没有这张卡即已解除，无需再次解除。");

MybindViewController::MybindViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("MybindViewController"));
}

// The table is a child widget and outlives this destructor body, so it is first cut off from the
// object it calls back. bindList is null when the view was never loaded.
MybindViewController::~MybindViewController() {
    if (bindList) {
        bindList->setDataSource(nullptr);
        bindList->setDelegate(nullptr);
    }
}

void MybindViewController::viewDidLoad() {
    bindList = new platform::TableView(this);
    bindList->setObjectName(QStringLiteral("bindList"));
    bindList->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    bindList->setBackgroundColor(ui::theme::hex(ui::theme::kBackground));
    bindList->setAllowsSelection(false);
    bindList->setDataSource(this);
    bindList->setDelegate(this);
    const QSize screen = platform::Device::screenSize();
    bindList->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_isEdit = false;
    // The edit button exists only under this flag, so setBindFlag has to be called before the view
    // loads. Otherwise editButton stays null, which setEditing allows for.
    if (m_bindFlag == QLatin1String("addband")) {
        editButton = new platform::BarButtonItem(QStringLiteral("编辑"));
        editButton->setObjectName(QStringLiteral("editButton"));
        connect(editButton, &platform::BarButtonItem::triggered, this,
                &MybindViewController::editAction);
        navigationItem()->setRightBarButtonItem(editButton);
    }
}

void MybindViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // Paired with endLogPageView in viewWillDisappear; both have to name the same page.
    kits::analytics::Analytics::shared().beginLogPageView(QStringLiteral("MyBankView"));
    core::Session& session = core::Session::shared();
    // Binding details left in the session are dropped here and the table is redrawn from the cards
    // already held. The new list is fetched later, in viewDidAppear.
    if (!session.bankBindInfo.isEmpty()) {
        session.bankBindInfo = QJsonObject();
        bindList->reloadData();
    }
}

void MybindViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    reloadData();
}

void MybindViewController::reloadData() {
    // A reply without a "list" array turns into an empty array, so the table then shows the add
    // row alone.
    m_list.getData(QStringLiteral("/wallet/mybind"), {}, [this](const QJsonValue& data) {
        setBindInfo(data.toObject().value(QStringLiteral("list")).toArray());
    });
}

// Three cards give four rows: 0 to 2 are cards and 3 is the add row. The other table methods tell
// them apart by the same comparison with m_bindInfo.size().
int MybindViewController::numberOfRowsInSection(platform::TableView*, int) {
    return int(m_bindInfo.size()) + 1;
}

platform::TableViewCell* MybindViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath) {
    if (indexPath.row < m_bindInfo.size()) {
        auto* cell = qobject_cast<MybindTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(MybindTableViewCell::kIdentifier));
        if (!cell) {
            cell = new MybindTableViewCell;
        }
        const QJsonObject card = m_bindInfo.at(indexPath.row).toObject();
        cell->setCard(card.value(QStringLiteral("bankname")).toString(),
                      card.value(QStringLiteral("bankaccount")).toString());
        return cell;
    }
    auto* cell = qobject_cast<MyAddbindTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(MyAddbindTableViewCell::kIdentifier));
    if (!cell) {
        cell = new MyAddbindTableViewCell;
        // Connected only when the cell is created. A reused cell still has its connections, and
        // connecting again would run the handler twice for one tap.
        connect(cell->addBtn(), &QPushButton::clicked, this, &MybindViewController::bingBank);
        connect(cell->smsBtn(), &QPushButton::clicked, this, &MybindViewController::bindBySms);
    }
    return cell;
}

// Keeps the add row out of editing, as it has no card behind it.
bool MybindViewController::canEditRowAtIndexPath(platform::TableView*,
                                                 const platform::IndexPath& indexPath) {
    return indexPath.row < m_bindInfo.size();
}

int MybindViewController::heightForRowAtIndexPath(platform::TableView*,
                                                  const platform::IndexPath& indexPath) {
    return indexPath.row < m_bindInfo.size() ? MybindTableViewCell::kHeight
                                             : MyAddbindTableViewCell::kHeight;
}

QString MybindViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(
    platform::TableView*, const platform::IndexPath&) {
    return QStringLiteral("解除绑定");
}

// The row stays until the list is fetched again after the removal.
void MybindViewController::commitEditingStyle(platform::TableView*,
                                              platform::TableViewCellEditingStyle style,
                                              const platform::IndexPath& indexPath) {
    // The row test also turns away the add row and keeps the at() below within the array.
    if (style != platform::TableViewCellEditingStyle::Delete ||
        indexPath.row >= m_bindInfo.size()) {
        return;
    }
    // A removal whose outcome is still being read comes first.
    if (m_next.isBusy()) {
        return;
    }
    // The card's id is kept, not its row, because a list arriving while the alert is up can move
    // the rows.
    m_deleteID = form::idText(m_bindInfo.at(indexPath.row).toObject().value(QStringLiteral("id")));
    platform::AlertView::showAlert(ui::form::kTitle, QStringLiteral("确定删除该银行卡的绑定？"),
                                   {QStringLiteral("取消"), QStringLiteral("解除")}, this,
                                   [this](int index) {
                                       // Index 1 is "解除", the second title above. Cancelling
                                       // leaves m_deleteID set, but nothing is sent.
                                       if (index == 1) {
                                           askPassword(PasswordFor::Unbind);
                                       }
                                   });
}

// Keeps the flag, the table and the button's title in step, so the mode should change only through
// here. The table must already exist.
void MybindViewController::setEditing(bool editing) {
    m_isEdit = editing;
    bindList->setEditing(editing, true);
    if (editButton) {
        editButton->setTitle(editing ? QStringLiteral("完成") : QStringLiteral("编辑"));
    }
}

void MybindViewController::editAction() {
    if (!m_isEdit && m_bindInfo.isEmpty()) {
        return;  // no card to remove
    }
    setEditing(!m_isEdit);
}

// Works before the view has loaded too: the cards are stored for the table to read later, and
// m_isEdit is still false then, so setEditing is not reached without a table.
void MybindViewController::setBindInfo(const QJsonArray& cards) {
    m_bindInfo = cards;
    if (bindList) {
        bindList->reloadData();
    }
    if (m_isEdit && m_bindInfo.isEmpty()) {
        setEditing(false);  // the last card is gone: nothing is left to edit
    }
}

void MybindViewController::bingBank() {
    addCard(PasswordFor::Bind);
}

void MybindViewController::bindBySms() {
    addCard(PasswordFor::Steps);
}

// Both ways of adding pass through here. Without a payment password the user is offered the screen
// that sets one; nothing resumes the add afterwards, so it has to be tapped again.
void MybindViewController::addCard(PasswordFor how) {
    if (form::hasPayPassword()) {
        setEditing(false);
        askPassword(how);
        return;
    }
    platform::AlertView::showAlert(
        ui::form::kTitle, QStringLiteral("您还没有设置支付密码，为了您的资金安全请先设置密码。"),
        {QStringLiteral("稍后设置"), QStringLiteral("确定")}, this, [this](int index) {
            if (index != 1) {
                return;
            }
            auto* screen = new SetPwdViewController;
            // The state is read again at the tap, as it may have changed while the alert was up.
            // SetPwdViewController picks its layout from the title when it loads, so the title
            // goes in before the push.
            screen->setTitle(form::hasPayPassword() ? SetPwdViewController::kResetTitle
                                                    : SetPwdViewController::kSetTitle);
            ui::ScreenPush::push(this, screen);
        });
}

void MybindViewController::askPassword(PasswordFor what) {
    // m_serial only grows, so each question gets a number of its own. Asked twice, the first
    // pop-up carries 1 and the second 2; m_attempt is then 2, and digits from the first are
    // dropped.
    const quint64 attempt = m_attempt = ++m_serial;
    // The card is fixed at the moment of asking and travels with the callback; an add carries an
    // empty string.
    const QString card = what == PasswordFor::Unbind ? m_deleteID : QString();
    askPayPassword(this, [this, attempt, what, card](const QString& digits) {
        passwordGiven(attempt, what, card, digits);
    });
}

void MybindViewController::passwordGiven(quint64 attempt, PasswordFor what, const QString& card,
                                         const QString& digits) {
    ui::form::endEditing(this);
    if (attempt == 0 || attempt != m_attempt) {
        return;
    }
    // Spent before the check is sent, so a second confirmation from the same pop-up finds 0 and
    // stops. After a failed check a new try has to start from askPassword.
    m_attempt = 0;
    m_check.getData(
        QStringLiteral("/wallet/checkpaypasswd"),
        {{QStringLiteral("passwd"), form::hashed(digits)}}, [this, what, card](const QJsonValue&) {
            if (what == PasswordFor::Unbind) {
                // Another card may have been chosen while the check was running. Putting the
                // captured id back makes unbind remove the card this password was given for.
                m_deleteID = card;
                unbind();
                return;
            }
            if (what == PasswordFor::Steps) {
                auto* step = new BindbankViewController;
                step->setTitle(QStringLiteral("添加银行卡"));
                ui::ScreenPush::push(this, step);
                return;
            }
            m_next.getData(QStringLiteral("/chinapnr/bind"), {}, [this](const QJsonValue& data) {
                core::Session::shared().webPageMode = QStringLiteral("home");
                const QString url = data.toObject().value(QStringLiteral("url")).toString();
                ui::WebModuleLoader::openWebViewController(
                    this, QStringLiteral("绑定银行卡"), url, QStringLiteral("huifu"),
                    [this](platform::ViewController* page) {
                        ui::ScreenPush::push(this, page,
                                             ui::ScreenPush::backTitled(QStringLiteral("返回")));
                    });
            });
        });
}

// Sends nothing when the id is empty. A confirmed removal refetches the list through reloadData,
// while a lost or refused one goes through readList, which has to report its end.
void MybindViewController::unbind() {
    if (m_deleteID.isEmpty()) {
        return;
    }
    // Everything in lost is filled in before submit, which takes it over by move.
    ui::FormRequest::Lost lost(kUnbindLostText);
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) { readList(done); };
    // "银行卡不存在" can follow a removal already made.
    lost.afterRefusal = true;
    m_next.submit(
        QStringLiteral("/wallet/unbind"), {{QStringLiteral("id"), m_deleteID}},
        [this](const QJsonValue&) { reloadData(); }, std::move(lost));
}

void MybindViewController::readList(const ui::FormRequest::ReadDone& done) {
    // Shared by the two callbacks: the first records that a list came, and the last, run at the
    // end of the read, picks done() or done.failed() from it. One of them has to be called, as
    // m_next waits for this read before another removal may start.
    auto shown = std::make_shared<bool>(false);
    // A failed read raises no alert of its own, since the one about the lost removal already
    // speaks for it.
    core::Global::getData(
        QStringLiteral("/wallet/mybind"), {}, this,
        [this, shown](const QJsonValue& data) {
            *shown = true;
            setBindInfo(data.toObject().value(QStringLiteral("list")).toArray());
        },
        [](const QString&) {})
        .whenEnded(this, [done, shown] { *shown ? done() : done.failed(); });
}

void MybindViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    // A pop-up left up would confirm this screen's action from under the one covering it.
    cancelPayPasswords(this);
    kits::analytics::Analytics::shared().endLogPageView(QStringLiteral("MyBankView"));
}

}  // namespace wallet
