/*
 * Runs the real-name form for both variants. viewDidLoad builds the input rows and the result
 * panel together, and showState decides which of them is visible. A tapped row opens an editor
 * that fills m_entries, and viewWillAppear copies those values onto the rows when the form comes
 * back. submit sends the entries; success marks the session as under review, and its tagged alert
 * leads through clickedButtonAtIndex to backPage. When the reply is lost, the state is read from
 * the service again and drawn through showState.
 */
#include "account/RealNameBaseViewController.h"

#include <QLabel>
#include <QPushButton>
#include <memory>
#include <optional>

#include "account/EditorTransition.h"
#include "account/RealNameEntries.h"
#include "account/SetUserInfoViewController.h"
#include "account/VerifyStatus.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/TapRecognizer.h"
#include "ui/Form.h"
#include "ui/Theme.h"
#include "ui/item.h"

namespace account {

// The variant has to be set before viewDidLoad runs, since it decides which buttons exist and,
// later, how the form closes.
RealNameBaseViewController::RealNameBaseViewController(Variant variant, QWidget* parent)
    : platform::ViewController(parent), m_variant(variant), m_entries(new RealNameEntries(this)) {}

// The entries are this form's own and go with it.
RealNameBaseViewController::~RealNameBaseViewController() = default;

// The stars match the number of hidden characters, so the length is kept: "123456789012345"
// becomes "123", nine stars and "345", and 18 characters get twelve stars. An empty number stays
// empty, which leaves the result's line blank.
QString RealNameBaseViewController::maskedIdNumber(const QString& number) {
    if (number.size() == 15) {
        return number.left(3) + QStringLiteral("*********") + number.right(3);
    }
    if (number.size() == 18) {
        return number.left(3) + QStringLiteral("************") + number.right(3);
    }
    return number;
}

// The right-hand text starts as a prompt and is replaced in viewWillAppear once its entry is
// filled. The recognizer passes the tapped row on to Actiondo, which tells the rows apart by
// pointer.
ui::item* RealNameBaseViewController::makeRow(const QString& objectName, const QString& title,
                                              int y) {
    auto* row = new ui::item(title, true, this);
    row->setObjectName(objectName);
    row->setRightTile(QStringLiteral("请输入"));
    row->setGeometry(0, y, platform::Device::screenSize().width(), ui::item::kHeight);
    connect(platform::TapRecognizer::attachControl(row), &platform::TapRecognizer::tapped, this,
            &RealNameBaseViewController::Actiondo);
    return row;
}

void RealNameBaseViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    alertTyep = false;

    name = makeRow(QStringLiteral("name"), QStringLiteral("真实姓名"), 15);
    number = makeRow(QStringLiteral("number"), QStringLiteral("身份证号"), 66);
    // Sign-up uses the bar for skipping, so its submit button sits in the page. In the standing
    // variant finishBtn stays null, and showState has to test it before use.
    if (m_variant == Variant::SignUp) {
        auto* skip = new platform::BarButtonItem(QStringLiteral("跳过"));
        skip->setObjectName(QStringLiteral("skipButton"));
        connect(skip, &platform::BarButtonItem::triggered, this,
                [this] { dismissViewController(true); });
        navigationItem()->setRightBarButtonItem(skip);
        finishBtn = ui::form::button(this, QStringLiteral("finishBtn"), QStringLiteral("提交认证"),
                                     ui::theme::kAccent, 25);
        finishBtn->setGeometry(20, 146, w - 40, 50);
        connect(finishBtn, &QPushButton::clicked, this, &RealNameBaseViewController::submit);
    }

    // The panel is built whatever the state is, so a later showState call can switch to it without
    // creating anything. The image is centred in it: 75 + 150 + 75 = 300.
    showResult = new QWidget(this);
    showResult->setObjectName(QStringLiteral("showResult"));
    showResult->resize(300, 260);
    backimg = new QLabel(showResult);
    backimg->setObjectName(QStringLiteral("backimg"));
    backimg->setGeometry(75, 10, 150, 120);
    backimg->setAlignment(Qt::AlignCenter);
    tips = new platform::PlainLabel(showResult);
    tips->setObjectName(QStringLiteral("tips"));
    tips->setAlignment(Qt::AlignCenter);
    tips->setGeometry(0, 140, 300, 24);
    name1 = new platform::PlainLabel(showResult);
    name1->setObjectName(QStringLiteral("name1"));
    name1->setAlignment(Qt::AlignCenter);
    name1->setGeometry(0, 180, 300, 24);
    number1 = new platform::PlainLabel(showResult);
    number1->setObjectName(QStringLiteral("number1"));
    number1->setAlignment(Qt::AlignCenter);
    number1->setGeometry(0, 214, 300, 24);

    // This must come before showState, which takes the bar item away when there is a result. Set
    // afterwards, the submit item would stand beside an application already filed.
    if (m_variant == Variant::Standing) {
        auto* send = new platform::BarButtonItem(QStringLiteral("提交"));
        send->setObjectName(QStringLiteral("submitButton"));
        connect(send, &platform::BarButtonItem::triggered, this,
                &RealNameBaseViewController::submit);
        navigationItem()->setRightBarButtonItem(send);
    }
    // The first state comes from the profile the session already holds; no request is made here.
    showState(core::jsonText(
        core::Session::shared().profileInfo.value(QStringLiteral("realnameverify"))));
    // With both entries blank, viewWillAppear leaves the prompts on the rows and submit refuses
    // until the editor has supplied both values.
    m_entries->clear();
}

// "2" (under review) and "4" (verified) show the result; any other state the form, with what
// was typed into it.
void RealNameBaseViewController::showState(const QString& status) {
    const bool result = status == QLatin1String("2") || status == QLatin1String("4");
    m_showingResult = result;
    name->setVisible(!result);
    number->setVisible(!result);
    if (finishBtn) {
        finishBtn->setVisible(!result);
    }
    showResult->setVisible(result);
    // The form needs nothing more. The panel's labels keep their old contents, but they are hidden
    // with it.
    if (!result) {
        return;
    }
    if (m_variant == Variant::Standing) {
        navigationItem()->setRightBarButtonItem(nullptr);  // nothing left to submit
    }
    const QJsonObject& profile = core::Session::shared().profileInfo;
    const bool verified = status == QLatin1String("4");
    backimg->setPixmap(QPixmap(verified ? QStringLiteral(":/images/cardid1.png")
                                        : QStringLiteral(":/images/cardid.png")));
    backimg->setAccessibleName(verified ? QStringLiteral("认证成功") : QStringLiteral("审核中"));
    tips->setText(verified ? QStringLiteral("恭喜您实名认证成功!")
                           : QStringLiteral("认证审核中,请耐心等待!"));
    QString shownName;
    QString shownNumber;
    // The standing variant shows the name and number in both result states. Sign-up shows them for
    // "4" alone, so under review its two lines are empty.
    if (m_variant == Variant::Standing || verified) {
        shownName = core::jsonText(profile.value(QStringLiteral("realname")));
        shownNumber = core::jsonText(profile.value(QStringLiteral("idnum")));
    }
    name1->setText(shownName);
    number1->setText(maskedIdNumber(shownNumber));
    // Centres the panel with integer division: on a screen 375 wide it lands at x (375 - 300) / 2
    // = 37.
    showResult->move((platform::Device::screenSize().width() - showResult->width()) / 2, 30);
}

void RealNameBaseViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // Copying just the filled entries keeps the prompt on a row that has no value yet. This runs
    // on each appearance, so it also picks up what the editor stored while it covered the form.
    if (!m_entries->name().isEmpty()) {
        name->setRightTile(m_entries->name());
    }
    if (!m_entries->idNumber().isEmpty()) {
        number->setRightTile(m_entries->idNumber());
    }
    // viewWillDisappear tests the same variant, so each page view begun here is also ended.
    if (m_variant == Variant::Standing) {
        kits::analytics::Analytics::shared().beginLogPageView(QString::fromUtf8(kAnalyticsPage));
    }
}

void RealNameBaseViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    if (m_variant == Variant::Standing) {
        kits::analytics::Analytics::shared().endLogPageView(QString::fromUtf8(kAnalyticsPage));
    }
}

// The mode string goes to the editor as its title, and that is the one thing passed here that
// differs between the two rows. A widget that is neither row is ignored.
void RealNameBaseViewController::Actiondo(QWidget* row) {
    QString mode;
    if (row == name) {
        mode = SetUserInfoViewController::kRealName;
    } else if (row == number) {
        mode = SetUserInfoViewController::kIdNumber;
    } else {
        return;
    }
    platform::NavigationController* nav = navigationController();
    // Checked before the editor is created: it is made without a parent, so returning after that
    // would leave it without an owner.
    if (!nav) {
        return;
    }
    auto* editor = new SetUserInfoViewController;
    editor->setTitle(mode);
    // The editor gets the form's own object, not a copy, so what it stores is there for
    // viewWillAppear and submit.
    editor->setRealNameEntries(m_entries);
    if (m_variant == Variant::Standing) {
        setHidesBottomBarWhenPushed(true);
        editor->setHidesBottomBarWhenPushed(true);
    }
    EditorTransition::push(nav, editor);
}

void RealNameBaseViewController::submit() {
    // A press while the request is running ends here, before the checks below can raise an alert.
    if (m_submit.isBusy()) {
        return;
    }
    const QString realName = m_entries->name();
    const QString idNumber = m_entries->idNumber();
    // The name is checked first, so with both entries missing the user is asked for the name
    // alone. Both checks test for emptiness, not for the number's format.
    if (realName.isEmpty()) {
        ui::form::alert(QStringLiteral("请输入真实姓名"), this);
        return;
    }
    if (idNumber.isEmpty()) {
        ui::form::alert(QStringLiteral("请输入身份证号"), this);
        return;
    }
    ui::FormRequest::Lost lost(kLostText);
    // The state the service holds is shown here, and mirrored for the security centre. When it
    // says filed, the result shows the name and number the service holds, read with it.
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) {
        // Shared because both callbacks use it after this function has returned. The optional
        // separates no state read, which reports failure, from a state that was read but is an
        // empty string.
        auto state = std::make_shared<std::optional<QString>>();
        readVerifyStatus(
            this,
            [state](const QJsonObject& data) {
                *state = core::jsonText(data.value(QStringLiteral("realnameverify")));
            },
            [this, state, done] {
                if (!*state) {
                    done.failed();
                    return;
                }
                const QString status = **state;
                // Nothing is on file in this state, so the form stays up with its entries and can
                // be submitted again.
                if (status != QLatin1String("2") && status != QLatin1String("4")) {
                    showState(status);
                    done();
                    return;
                }
                // showState takes the name and number from the session's profile at the moment it
                // draws, so it has to wait for this read to finish.
                readRealNameEntries(this, [this, status, done] {
                    showState(status);
                    done();
                });
            });
    };
    // "实名认证审核中" can answer a second press after a first that went through.
    lost.afterRefusal = true;
    m_submit.submit(
        QStringLiteral("/userbase/realverify"),
        {{QStringLiteral("realname"), realName}, {QStringLiteral("idnum"), idNumber}},
        [this](const QJsonValue&) {
            // clickedButtonAtIndex needs this flag as well as the alert's tag before it closes the
            // screen.
            alertTyep = true;
            core::Session& session = core::Session::shared();
            // Both session copies are changed, so code reading either one sees "2" without a new
            // profile request. showState is not called here, so the form stays behind the alert
            // until that is answered.
            session.profileInfo.insert(QStringLiteral("realnameverify"), QStringLiteral("2"));
            session.userInfo.insert(QStringLiteral("realnameverify"), QStringLiteral("2"));
            auto* done = ui::form::alert(
                QStringLiteral("恭喜您提交实名审核成功，请耐心等待审核结果。"), this);
            // The tag tells this alert from the ones asking for a missing entry, which share the
            // same delegate and must leave the form open.
            done->setTag(kSuccessAlertTag);
        },
        std::move(lost));
}

void RealNameBaseViewController::clickedButtonAtIndex(platform::AlertView* alertView,
                                                      int buttonIndex) {
    Q_UNUSED(buttonIndex);
    if (alertView && alertView->tag() == kSuccessAlertTag && alertTyep) {
        backPage();
    }
}

// Sign-up is dismissed as a whole, while the standing form is popped from its stack; without a
// navigation controller the latter does nothing.
void RealNameBaseViewController::backPage() {
    if (m_variant == Variant::SignUp) {
        dismissViewController(true);
    } else if (platform::NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

}  // namespace account
