/*
 * Shows four tappable rows for phone binding, real-name check, consultant check and payment
 * password, each with a flag and a state text. viewDidLoad() builds the rows; each appearance
 * first fills the phone and password rows from the session, then asks the server for the two
 * verification states, which statusArrived() shows and hands to storeVerifyStatus(). The tap
 * handlers decide from the session and from m_isPhone and m_isGuWen whether to push a screen, show
 * a notice or do nothing. A reply counts only if the user who asked is still signed in.
 */
#include "account/SafeViewController.h"

#include <QHash>
#include <QLabel>

#include "account/ConsultantverifyViewController.h"
#include "account/HomePhoneViewController.h"
#include "account/VerifyStatus.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/TapRecognizer.h"
#include "ui/Form.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"

namespace account {

namespace {

constexpr const char* kAnalyticsPage = "SafeView";
constexpr int kRowHeight = 50;
// These two are keys of the table in stateText() and have to stay in step with it.
const QString kVerified = QStringLiteral("4");
const QString kUnderReview = QStringLiteral("2");
// Used both as the row's text and as the title of the screen mima() pushes, so the two read alike.
const QString kChangePassword = QStringLiteral("修改支付密码");
const QString kSetPassword = QStringLiteral("设置支付密码");

// Reads the session's userInfo, while profileField() reads its profileInfo. "ismobile" is looked
// up in both: fillPhone() and shiming() use this one, phoneRenzheng() the other, so a change of
// the binding has to reach both for the row and its tap to agree.
QString userField(const QString& key) {
    return core::jsonText(core::Session::shared().userInfo.value(key));
}

QString profileField(const QString& key) {
    return core::jsonText(core::Session::shared().profileInfo.value(key));
}

bool hasPayPassword() {
    return userField(QStringLiteral("paypassword")) == QLatin1String("1");
}

}  // namespace

const QString SafeViewController::kDoneFlag = QStringLiteral("qx_ui_safe_yes");

SafeViewController::SafeViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("SafeViewController"));
}

SafeViewController::~SafeViewController() = default;

// An unknown state gives an empty string, which statusArrived() takes as a sign to leave the row's
// text alone.
QString SafeViewController::stateText(const QString& state) {
    static const QHash<QString, QString> texts{{QStringLiteral("1"), QStringLiteral("未认证")},
                                               {QStringLiteral("2"), QStringLiteral("待审核")},
                                               {QStringLiteral("3"), QStringLiteral("审核失败")},
                                               {QStringLiteral("4"), QStringLiteral("已认证")}};
    return texts.value(state);
}

// Builds one white row as a child of this screen and returns its parts, which viewDidLoad() copies
// into the members. arrow stays null when hasArrow is false, so only the phone and consultant rows
// have one to use. At w = 375 the state text ends at 180 + 163 = 343 and the arrow covers 351 to
// 359, so they don't overlap.
SafeViewController::Row SafeViewController::makeRow(const QString& prefix, const QString& title,
                                                    int y, bool hasArrow) {
    const int w = platform::Device::screenSize().width();
    Row row;
    row.box = new QWidget(this);
    row.box->setObjectName(prefix + QStringLiteral("B"));
    row.box->setAccessibleName(title);
    // A plain child widget doesn't paint its palette's background unless this is set; the
    // separator line needs it for the same reason.
    row.box->setAutoFillBackground(true);
    QPalette palette = row.box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    row.box->setPalette(palette);
    row.box->setGeometry(0, y, w, kRowHeight);

    row.flag = new QLabel(row.box);
    row.flag->setGeometry(15, 14, 22, 22);
    row.flag->setScaledContents(true);
    auto* titleLabel = new platform::PlainLabel(title, row.box);
    titleLabel->setFont(ui::theme::font(15));
    titleLabel->setTextColor(ui::theme::hex(ui::theme::kText));
    titleLabel->setGeometry(47, 0, 130, kRowHeight);

    row.text = new platform::PlainLabel(row.box);
    row.text->setFont(ui::theme::font(14));
    row.text->setTextColor(ui::theme::hex(ui::theme::kSecondaryText));
    row.text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.text->setGeometry(180, 0, w - 180 - 32, kRowHeight);
    if (hasArrow) {
        row.arrow = new QLabel(row.box);
        row.arrow->setPixmap(platform::imageNamed(QStringLiteral("qx_ui_arrow_right")));
        row.arrow->setScaledContents(true);
        row.arrow->setGeometry(w - 24, 18, 8, 14);
    }
    auto* line = new QWidget(row.box);
    line->setAutoFillBackground(true);
    // setPalette() took a copy, so reusing the local palette for the line leaves the box white.
    palette.setColor(QPalette::Window, ui::theme::hex(ui::theme::kBorder));
    line->setPalette(palette);
    line->setGeometry(15, kRowHeight - 1, w - 15, 1);
    showFlag(row.flag, false);
    return row;
}

// Picture and "done" property change together, so the state can be read from the label without
// comparing pixmaps.
void SafeViewController::showFlag(QLabel* flag, bool done) {
    flag->setPixmap(platform::imageNamed(done ? kDoneFlag : QStringLiteral("qx_ui_safe_no")));
    flag->setProperty("done", done);
}

void SafeViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    // With rows 50 high the first three start at 15, 65 and 115 and touch each other; the password
    // row starts at 180, leaving a gap of 15 below the third.
    Row phone = makeRow(QStringLiteral("phone"), QStringLiteral("手机绑定"), 15, true);
    phoneB = phone.box;
    phoneTxt = phone.text;
    phoneflag = phone.flag;
    phoneRight = phone.arrow;
    Row real =
        makeRow(QStringLiteral("realname"), QStringLiteral("实名认证"), 15 + kRowHeight, false);
    realnameB = real.box;
    realTxt = real.text;
    realnameflag = real.flag;
    Row consultant =
        makeRow(QStringLiteral("guwen"), QStringLiteral("金融顾问认证"), 15 + 2 * kRowHeight, true);
    guwenB = consultant.box;
    guwenTxt = consultant.text;
    guwenFlag = consultant.flag;
    guwenRight = consultant.arrow;
    Row pwd =
        makeRow(QStringLiteral("pwd"), QStringLiteral("支付密码"), 30 + 3 * kRowHeight, false);
    pwdB = pwd.box;
    pwdTxt = pwd.text;
    pwdflag = pwd.flag;

    phoneTxt->setObjectName(QStringLiteral("phoneTxt"));
    phoneflag->setObjectName(QStringLiteral("phoneflag"));
    phoneRight->setObjectName(QStringLiteral("phoneRight"));
    realTxt->setObjectName(QStringLiteral("realTxt"));
    realnameflag->setObjectName(QStringLiteral("realnameflag"));
    guwenTxt->setObjectName(QStringLiteral("guwenTxt"));
    guwenFlag->setObjectName(QStringLiteral("guwenFlag"));
    guwenRight->setObjectName(QStringLiteral("guwenRight"));
    pwdTxt->setObjectName(QStringLiteral("pwdTxt"));
    pwdflag->setObjectName(QStringLiteral("pwdflag"));
    // The starting text for a user without a payment password; fillPayPassword() only ever
    // replaces it with the other one.
    pwdTxt->setText(kSetPassword);

    const auto onTap = [this](QWidget* box, void (SafeViewController::*action)()) {
        // The inner lambda holds action by value, because it runs long after onTap has returned.
        connect(platform::TapRecognizer::attachControl(box), &platform::TapRecognizer::tapped, this,
                [this, action] { (this->*action)(); });
    };
    onTap(phoneB, &SafeViewController::phoneRenzheng);
    onTap(realnameB, &SafeViewController::shiming);
    onTap(guwenB, &SafeViewController::guwen);
    onTap(pwdB, &SafeViewController::mima);

    fillPayPassword();
}

void SafeViewController::fillPayPassword() {
    if (hasPayPassword()) {
        pwdTxt->setText(kChangePassword);
        showFlag(pwdflag, true);
    }
}

// "1" means no number is bound and "2" means one is; with anything else the row stays as it was.
// Only the bound case sets m_isPhone, which makes phoneRenzheng() ignore the tap, and it hides the
// arrow to match.
void SafeViewController::fillPhone() {
    const QString state = userField(QStringLiteral("ismobile"));
    if (state == QLatin1String("1")) {
        phoneTxt->setText(QStringLiteral("未绑定"));
        phoneRight->setVisible(true);
    } else if (state == QLatin1String("2")) {
        phoneRight->setVisible(false);
        // A number too short to mask is shown as it is.
        phoneTxt->setText(ui::form::maskedMobile(userField(QStringLiteral("phone"))));
        showFlag(phoneflag, true);
        m_isPhone = true;
    }
}

void SafeViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(QString::fromUtf8(kAnalyticsPage));

    // Aborting comes before anything else, so that a slow reply to an earlier appearance can't
    // overwrite what this one shows. The two fill calls then give the rows their session values
    // without waiting for the server.
    m_status.abort();  // only the newest state counts
    fillPhone();
    fillPayPassword();
    // Signed out (the session ended under this screen), there is no state to ask for: asking
    // would end the ended session again and bring the sign-in back each time this screen shows.
    if (!core::Session::shared().isLogin) {
        return;
    }
    // The id is kept from the moment of asking. If A asks, signs out and B signs in before the
    // reply, isLogin is true again but the ids differ, so A's states don't end up in B's session.
    const QString sender = core::Session::shared().userId();
    m_status = core::Global::getData(
        QStringLiteral("/userbase/getverifystatus"), {}, this,
        [this, sender](const QJsonValue& data) {
            const core::Session& session = core::Session::shared();
            if (!session.isLogin || session.userId() != sender) {
                return;  // its sender has signed out meanwhile
            }
            statusArrived(data.toObject());
        },
        [this](const QString& message) { ui::form::alert(message, this); });
}

void SafeViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QString::fromUtf8(kAnalyticsPage));
}

// Applies one reply. A consultant state of "4" shows 已认证, sets the flag and makes guwen() ignore
// taps; "3" shows 审核失败 and leaves the form reachable, so a refused user can apply again.
void SafeViewController::statusArrived(const QJsonObject& data) {
    m_isGuWen = false;
    m_isPhone = false;
    const QString realName = core::jsonText(data.value(QStringLiteral("realnameverify")));
    const QString consultant = core::jsonText(data.value(QStringLiteral("consultantstatus")));
    if (!stateText(realName).isEmpty()) {
        realTxt->setText(stateText(realName));
        if (realName == kVerified) {
            showFlag(realnameflag, true);
        }
    }
    if (!stateText(consultant).isEmpty()) {
        guwenTxt->setText(stateText(consultant));
        if (consultant == kVerified) {
            showFlag(guwenFlag, true);
            m_isGuWen = true;
        }
    }

    storeVerifyStatus(data);
}

// Opens the binding screen only while the profile says exactly "1"; a missing or different value
// makes the tap do nothing.
void SafeViewController::phoneRenzheng() {
    if (m_isPhone || profileField(QStringLiteral("ismobile")) != QLatin1String("1")) {
        return;
    }
    auto* binding = new HomePhoneViewController;
    binding->setTitle(QStringLiteral("手机绑定"));
    ui::ScreenPush::push(this, binding);
}

void SafeViewController::shiming() {
    // A bound number is required first. toInt() gives 0 for text that isn't a number, so only a
    // clear "1" stops the user here.
    if (userField(QStringLiteral("ismobile")).toInt() == 1) {
        ui::form::alert(QStringLiteral("未绑定手机号，请先绑定"), this);
        return;
    }
    platform::ViewController* realName = ui::routes::realNameVerify();
    // The route can yield no screen, and then the tap has no effect.
    if (!realName) {
        return;
    }
    realName->setTitle(QStringLiteral("实名认证"));
    ui::ScreenPush::push(this, realName);
}

// The order matters: verified users get nothing, those under review a notice, and the rest,
// including states "1" and "3", the form. The review state is read from the session's profile, not
// from the row's text.
void SafeViewController::guwen() {
    if (m_isGuWen) {
        return;
    }
    if (profileField(QStringLiteral("consultantstatus")) == kUnderReview) {
        ui::form::alert(QStringLiteral("顾问认证审核中，请耐心等待。"), this);
        return;
    }
    auto* verify = new ConsultantverifyViewController;
    verify->setTitle(QStringLiteral("金融顾问认证"));
    ui::ScreenPush::push(this, verify);
}

void SafeViewController::mima() {
    platform::ViewController* password = ui::routes::setPayPassword();
    if (!password) {
        return;
    }
    // Asked again at the tap, so the title follows the session even if the row was filled earlier.
    password->setTitle(hasPayPassword() ? kChangePassword : kSetPassword);
    ui::ScreenPush::push(this, password);
}

void SafeViewController::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) {
    Q_UNUSED(alertView);
    Q_UNUSED(buttonIndex);  // notices only
}

}  // namespace account
