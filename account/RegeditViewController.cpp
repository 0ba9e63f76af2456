/*
 * Builds a sign-up form and sends it as one request. The user enters a name, a gender picked by
 * two buttons and an optional invitation code; the phone number and SMS code come from the
 * setters, which have to run before login(). login() checks the name, posts the five values
 * through m_signUp and, once saveSignInSession() accepts the reply, leaves through the same
 * backPage() as the close button. The widgets exist only after viewDidLoad(), so login(), the two
 * gender selectors and showTabBar() rely on it having run.
 */
#include "account/RegeditViewController.h"

#include <QLabel>
#include <QPushButton>

#include "account/AccountForm.h"
#include "account/EditorTransition.h"
#include "account/SignInSession.h"
#include "core/Global.h"
#include "core/Session.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/GradientView.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/TextField.h"
#include "platform/Timer.h"
#include "ui/Form.h"
#include "ui/Theme.h"

namespace account {

RegeditViewController::RegeditViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("RegeditViewController"));
}

RegeditViewController::~RegeditViewController() = default;

void RegeditViewController::viewDidLoad() {
    const QSize screen = platform::Device::screenSize();
    const int w = screen.width();
    // Created before the fields, so that as the earlier sibling it is painted behind them.
    auto* panel = new platform::GradientView(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setColors(
        {ui::theme::hex(ui::theme::kAccentDeep), ui::theme::hex(ui::theme::kAccentMid)});
    panel->setStartPoint(QPointF(0.5, 0));
    panel->setEndPoint(QPointF(0.5, 1));
    panel->setGeometry(0, 0, w, screen.height() - 64);

    // Has to exist before the fields, because nameTxt and codeNum are handed this bar when they
    // are made.
    topView = new platform::KeyboardAccessoryBar(this);
    connect(topView, &platform::KeyboardAccessoryBar::donePressed, this,
            &RegeditViewController::resignKeyboard);
    nameTxt = ui::form::field(this, QStringLiteral("nameTxt"), QStringLiteral("请输入您的称呼"), 0,
                              topView);
    nameTxt->setGeometry(20, 40, w - 40, 50);
    // This field only frames the two gender buttons, hence no keyboard bar. The buttons are its
    // children, so their positions count from its own left edge: at w = 375, nan covers 195 to 255
    // and nv 265 to 325, inside a field 335 wide.
    sexTxt = ui::form::field(this, QStringLiteral("sexTxt"), QStringLiteral("性别"), 0, nullptr);
    ui::form::showChoiceOnly(sexTxt);
    sexTxt->setGeometry(20, 100, w - 40, 50);
    nan = ui::form::choiceButton(sexTxt, QStringLiteral("nan"), QStringLiteral("男"));
    nan->setGeometry(w - 180, 5, 60, 40);
    nv = ui::form::choiceButton(sexTxt, QStringLiteral("nv"), QStringLiteral("女"));
    nv->setGeometry(w - 110, 5, 60, 40);
    codeNum = ui::form::field(this, QStringLiteral("codeNum"), QStringLiteral("邀请码（选填）"), 0,
                              topView);
    codeNum->setGeometry(20, 160, w - 40, 50);
    loginBtn = ui::form::button(this, QStringLiteral("loginBtn"), QStringLiteral("开始"),
                                ui::theme::kAccent, 25);
    loginBtn->setGeometry(20, 240, w - 40, 50);

    // Our own fixed text: the two documents are underlined.
    tips = new QLabel(this);
    tips->setObjectName(QStringLiteral("tips"));
    tips->setTextFormat(Qt::RichText);
    tips->setText(QStringLiteral("点击开始，即表示您同意《<u>法律声明</u>及<u>隐私策略</u>》"));
    tips->setAccessibleName(QStringLiteral("点击开始，即表示您同意《法律声明及隐私策略》"));
    tips->setStyleSheet(QStringLiteral("color: white;"));
    tips->setGeometry(20, 300, w - 40, 24);
    // The underlines are drawing, not links: this flat button covers the whole label and takes a
    // click anywhere on the line.
    auto* about = new QPushButton(tips);
    about->setObjectName(QStringLiteral("aboutButton"));
    about->setAccessibleName(QStringLiteral("法律声明及隐私策略"));
    about->setFlat(true);
    about->setGeometry(0, 0, w - 40, 24);

    bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("bar"));
    // Starts just below the visible area; showTabBar() slides it up from there.
    bar->setGeometry(0, screen.height(), w, 49);

    connect(nan, &QPushButton::clicked, this, &RegeditViewController::selectMan);
    connect(nv, &QPushButton::clicked, this, &RegeditViewController::selectwoMan);
    connect(loginBtn, &QPushButton::clicked, this, &RegeditViewController::login);
    connect(about, &QPushButton::clicked, this, &RegeditViewController::openabout);
    auto* close = new platform::BarButtonItem(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &platform::BarButtonItem::triggered, this, &RegeditViewController::backPage);
    navigationItem()->setLeftBarButtonItem(close);
    // Stands for no choice made: login() sends it unchanged when neither button was tapped.
    m_sexType = QStringLiteral("3");
}

void RegeditViewController::mousePressEvent(QMouseEvent* event) {
    ui::form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

void RegeditViewController::resignKeyboard() {
    ui::form::endEditing(this);
}

// Both buttons are set outright, so a second tap on the chosen one leaves it chosen, and no tap
// leads back to "3".
void RegeditViewController::selectMan() {
    m_sexType = QStringLiteral("1");
    nan->setChecked(true);
    nv->setChecked(false);
}

void RegeditViewController::selectwoMan() {
    m_sexType = QStringLiteral("2");
    nv->setChecked(true);
    nan->setChecked(false);
}

void RegeditViewController::login() {
    // A second tap while the request is running would otherwise send the sign-up twice.
    if (m_signUp.isBusy()) {
        return;
    }
    // A name of blanks only is no name; a real one goes as typed.
    if (nameTxt->text().trimmed().isEmpty()) {
        ui::form::alert(QStringLiteral("请输入您的称呼。"), nullptr);
        return;
    }
    m_signUp.getData(QStringLiteral("/user/smslogin"),
                     {{QStringLiteral("mobile"), m_phoneNum},
                      {QStringLiteral("smscode"), m_code},
                      {QStringLiteral("regcode"), codeNum->text()},
                      {QStringLiteral("gender"), m_sexType},
                      {QStringLiteral("realname"), nameTxt->text()}},
                     [this](const QJsonValue& data) {
                         // When the reply is refused the form stays open with its entries, so the
                         // user can try again.
                         if (!saveSignInSession(data, ProfileStep::Keep)) {
                             // a reply no one can sign in with
                             ui::form::alert(core::kNetworkErrorText, nullptr);
                             return;
                         }
                         backPage();
                     });
}

void RegeditViewController::openabout() {
    form::openLegalTerms(this);
}

void RegeditViewController::backPage() {
    dismissViewController(true);
}

// Waits 350 ms, then slides the bar up by its 49 pixels. The start is read when the wait is over,
// not at the call, so the slide begins wherever the bar is by then; a bar already in place doesn't
// move. On a screen 667 high it goes from 667 to 618, and an eased value of 0.5 puts it at
// int(642.5) = 642.
void RegeditViewController::showTabBar() {
    platform::Timer::singleShot(350, this, [this] {
        const int from = bar->y();
        const int to = platform::Device::screenSize().height() - 49;
        platform::Animation::run(350, bar, [this, from, to](qreal t) {
            bar->move(bar->x(), int(from + (to - from) * EditorTransition::easeOut(t)));
        });
    });
}

}  // namespace account
