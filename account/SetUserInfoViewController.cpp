/*
 * Edits a single text value, and the screen's title decides which one: nickname, real name, ID
 * number or company. The title therefore has to be set before viewDidLoad() and must equal one of
 * the constants. A timer keeps the submit button in step with the text, and submitting or pressing
 * Return stores the value. A nickname goes to the server and then into the session, the name and
 * ID number into the shared RealNameEntries, the company into the user defaults. Leaving by
 * cancel, submit or Return goes through backPage(), which pops the screen once.
 */
#include "account/SetUserInfoViewController.h"

#include <QRegularExpression>

#include "account/EditorTransition.h"
#include "account/RealNameEntries.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "kits/analytics/Analytics.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/TextField.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "ui/Form.h"

namespace account {

// These texts are both what the user sees and what the code compares title() with, so changing one
// changes the mode a caller has to ask for.
const QString SetUserInfoViewController::kNickname = QStringLiteral("昵称");
const QString SetUserInfoViewController::kRealName = QStringLiteral("真实姓名");
const QString SetUserInfoViewController::kIdNumber = QStringLiteral("身份证号");
const QString SetUserInfoViewController::kCompany = QStringLiteral("从业机构");
const QString SetUserInfoViewController::kCompanyDefault =
    QStringLiteral("consultantverify_company");

SetUserInfoViewController::SetUserInfoViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("SetUserInfoViewController"));
}

SetUserInfoViewController::~SetUserInfoViewController() = default;

// Accepts two shapes: 15 characters with a two-digit year, or 18 with a four-digit year and a last
// character that is a digit or a capital X. In both, month 12 passes and 13 fails, day 31 passes
// and 32 fails. Only the shape is tested; the last character isn't computed from the others.
// anchoredPattern() groups the two alternatives, so either has to cover the whole text.
bool SetUserInfoViewController::validateIdentityCard(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    static const QRegularExpression id(QRegularExpression::anchoredPattern(QStringLiteral(
        "[1-9]\\d{7}((0\\d)|(1[0-2]))(([0|1|2]\\d)|3[0-1])\\d{3}|"
        "[1-9]\\d{5}[1-9]\\d{3}((0\\d)|(1[0-2]))(([0|1|2]\\d)|3[0-1])\\d{3}([0-9]|X)")));
    return id.match(text).hasMatch();
}

void SetUserInfoViewController::viewDidLoad() {
    ui::form::fillBackground(this);

    info = new platform::TextField(this);
    info->setObjectName(QStringLiteral("info"));
    info->setPlaceholder(title());
    info->setGeometry(15, 10, platform::Device::screenSize().width() - 30, 45);

    auto* cancel = new platform::BarButtonItem(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &platform::BarButtonItem::triggered, this,
            &SetUserInfoViewController::backPage);
    navigationItem()->setLeftBarButtonItem(cancel);
    m_submit = new platform::BarButtonItem(QStringLiteral("提交"));
    m_submit->setObjectName(QStringLiteral("submitButton"));
    connect(m_submit, &platform::BarButtonItem::triggered, this,
            &SetUserInfoViewController::backPop);
    navigationItem()->setRightBarButtonItem(m_submit);

    const QString mode = title();
    if (mode == kNickname) {
        // Kept as the reference for later: a nickname equal to it counts as unchanged and isn't
        // sent.
        firstStr =
            core::jsonText(core::Session::shared().profileInfo.value(QStringLiteral("nickname")));
        info->setText(firstStr);
        m_submit->setEnabled(false);
    } else if (mode == kRealName || mode == kCompany) {
        m_submit->setEnabled(true);
    } else {
        // Lasts only for a title that matches no mode, since changeTimeAtTimedisplay() leaves the
        // button alone then; the known modes are recomputed at the end of this method.
        m_submit->setEnabled(false);
    }
    connect(info, &QLineEdit::returnPressed, this,
            &SetUserInfoViewController::textFieldShouldReturn);

    timer = new platform::Timer(this);
    // The text is polled ten times a second, so the button can lag behind typing by up to about
    // 100 ms.
    timer->setInterval(100);
    connect(timer, &platform::Timer::timeout, this,
            &SetUserInfoViewController::changeTimeAtTimedisplay);
    timer->start();
    // Sets the button right at once instead of after the first tick; an empty company field,
    // enabled above, is disabled here.
    changeTimeAtTimedisplay();
}

void SetUserInfoViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(QString::fromUtf8(kAnalyticsPage));
}

void SetUserInfoViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QString::fromUtf8(kAnalyticsPage));
}

void SetUserInfoViewController::mousePressEvent(QMouseEvent* event) {
    ui::form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

bool SetUserInfoViewController::isSubmitEnabled() const {
    // The button doesn't exist before viewDidLoad(), and then the answer is false.
    return m_submit && m_submit->isEnabled();
}

// With a first nickname of "abc", "abc" and an empty field keep the button off and "abcd" turns it
// on. Blanks count as text, because nothing is trimmed.
void SetUserInfoViewController::changeTimeAtTimedisplay() {
    const QString mode = title();
    const QString text = info->text();
    if (mode == kNickname) {
        m_submit->setEnabled(text != firstStr && !text.isEmpty());
    } else if (mode == kIdNumber) {
        m_submit->setEnabled(validateIdentityCard(text));
    } else if (mode == kRealName || mode == kCompany) {
        m_submit->setEnabled(!text.isEmpty());
    }
}

// Only the pointer is kept. Without one, storeEntry() drops a real name or ID number and the
// editor still closes.
void SetUserInfoViewController::setRealNameEntries(RealNameEntries* entries) {
    m_realNameEntries = entries;
}

void SetUserInfoViewController::storeEntry(const QString& text) {
    const QString mode = title();
    if (mode == kRealName) {
        if (m_realNameEntries) {
            m_realNameEntries->setName(text);
        }
    } else if (mode == kIdNumber) {
        if (m_realNameEntries) {
            m_realNameEntries->setIdNumber(text);
        }
    } else if (mode == kCompany) {
        platform::UserDefaults::standard().setObject(text, kCompanyDefault);
    }
}

void SetUserInfoViewController::backPop() {
    // Ignores a second submit while a nickname is being saved.
    if (m_save.isBusy() || !m_submit->isEnabled()) {
        return;
    }
    timer->stop();
    const QString mode = title();
    const QString text = info->text();
    if (mode == kNickname) {
        // Checked again although the button was enabled, because its state may be one tick old; an
        // unchanged or empty nickname closes the editor without a request.
        if (text == firstStr || text.isEmpty()) {
            backPage();
        } else {
            changName();
        }
    } else if (mode == kRealName || mode == kIdNumber || mode == kCompany) {
        storeEntry(text);
        backPage();
    }
}

// Return doesn't depend on the submit button, so this repeats the checks for the nickname and ID
// number itself. A wrong ID number is told and the editor stays open, with the timer still running
// so that the button follows the correction.
void SetUserInfoViewController::textFieldShouldReturn() {
    const QString mode = title();
    const QString text = info->text();
    if (mode == kNickname) {
        if (!m_save.isBusy()) {
            timer->stop();
            if (text == firstStr || text.isEmpty()) {
                backPage();
            } else {
                changName();
            }
        }
    } else if (mode == kRealName || mode == kCompany) {
        storeEntry(text);
        backPage();
    } else if (mode == kIdNumber) {
        if (validateIdentityCard(text)) {
            storeEntry(text);
            backPage();
        } else {
            ui::form::alert(QStringLiteral("请输入正确名称"), nullptr);
        }
    }
}

// Saved or refused, the editor closes; a refusal is told first.
void SetUserInfoViewController::changName() {
    const QString text = info->text();
    m_save.getData(
        QStringLiteral("/userbase/attsaveinfo"),
        {{QStringLiteral("nickname"), text},
         {QStringLiteral("userid"), core::Session::shared().userId()}},
        [this, text](const QJsonValue&) {
            // Both session copies get the name that was sent, not what the field holds by now, and
            // only userInfo is passed on to SessionDefaults. This comes before backPage(), so the
            // screen below can already read the new name.
            core::Session& session = core::Session::shared();
            session.profileInfo.insert(QStringLiteral("nickname"), text);
            session.userInfo.insert(QStringLiteral("nickname"), text);
            core::SessionDefaults::setUserInfo(session.userInfo);
            backPage();
        },
        [this](const QString&) { backPage(); });
}

void SetUserInfoViewController::backPage() {
    // Cancelling during a save and the save's own reply can both arrive here; without this flag
    // the second call would pop another screen as well.
    if (m_left) {
        return;
    }
    m_left = true;
    timer->stop();
    if (platform::NavigationController* nav = navigationController()) {
        EditorTransition::pop(nav);
    }
}

}  // namespace account
