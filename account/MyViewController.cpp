/*
 * Runs the account tab: a header with avatar, name and verification state, cards of entries below
 * it, and the routing from a tapped entry to its screen. viewDidLoad makes the header and an empty
 * scroll area; viewWillAppear builds the cards the first time a user is present and sends two
 * requests on each appearance with a user. loaduserinfo fills the header, while loadMyNumInfo
 * fills the balance, the order count and the risk count. Both answers are dropped when the user
 * has changed since sending. Each cell carries a number that openPageTag turns into a screen, and
 * the labels in the cards exist only after buildBody.
 */
#include "account/MyViewController.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "account/AccountScenes.h"
#include "account/UserInfoViewController.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "core/ProfileMerge.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/RoundImageView.h"
#include "platform/TabBarController.h"
#include "platform/TapRecognizer.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "ui/Form.h"
#include "ui/GuideOverlay.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/SupportChatEntry.h"
#include "ui/Theme.h"
#include "ui/Views.h"
#include "ui/web/WebModuleLoader.h"

namespace account {

namespace {

// Holds "1" while the balance may show; any other value, or none, hides it. moneyHidden writes it
// and layoutMoney reads it.
const QString kShowKidn = QStringLiteral("show_kidn");
// Only the key's presence counts: once it is stored, the guide no longer opens by itself.
const QString kGuideKey = QStringLiteral("myView");
const QString kPage = QStringLiteral("UserCenterView");
const QString kHidden = QStringLiteral("****");
const QString kSafe = QStringLiteral("安全保障中");
const QString kVerified = QStringLiteral("实名认证");
const QString kNotVerified = QStringLiteral("未实名认证");
constexpr quint32 kCellTitle = ui::theme::kTitleText;
constexpr quint32 kSeparator = ui::theme::kPanelGrey;
constexpr quint32 kRed = ui::theme::kAlertRed;
constexpr int kAvatarSize = 60;
constexpr int kIconSize = 35;

// The subtitles' grey: red 0.51, green 0.52, blue 0.55.
QColor subtitleGrey() {
    return ui::theme::subtitleGrey();
}

}  // namespace

MyViewController::MyViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("MyViewController"));
}

// The guide is closed along with the screen; closeLeadPage checks the pointer first.
MyViewController::~MyViewController() {
    closeLeadPage();
}

// Creates only what needs no user data. The cards wait for viewWillAppear, which knows whether a
// user is present.
void MyViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    // A quarter of the screen width is the height of one row. Its readers cut it to a whole
    // number, so a width of 375 gives 93.75 and rows of 93.
    m_item1height = w * 0.25;

    scrollView = new QScrollArea(this);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size it is given, first here and then in buildBody once the height of
    // the cards is known.
    scrollView->setWidgetResizable(false);
    scrollView->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollView);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("scrollContent"));
    m_content->resize(w, kHeaderHeight);
    // From here on the scroll area owns m_content.
    scrollView->setWidget(m_content);

    titleBG = new QWidget(m_content);
    titleBG->setObjectName(QStringLiteral("titleBG"));
    titleBG->setAccessibleName(QStringLiteral("基本资料"));
    // The white header stops 10 short of kHeaderHeight, so a strip of background separates it from
    // the first card.
    titleBG->setGeometry(0, 0, w, kHeaderHeight - 10);
    titleBG->setAutoFillBackground(true);
    QPalette header = titleBG->palette();
    header.setColor(QPalette::Window, Qt::white);
    titleBG->setPalette(header);

    showImg = ui::views::avatar(
        titleBG, QStringLiteral("showImg"),
        QRect(20, (kHeaderHeight - 10 - kAvatarSize) / 2, kAvatarSize, kAvatarSize));
    showImg->setAccessibleName(QStringLiteral("头像"));
    ui::views::ring(showImg, ui::theme::hex(ui::theme::kPanelGrey));

    name = new platform::PlainLabel(titleBG);
    name->setObjectName(QStringLiteral("name"));
    name->setFont(ui::theme::font(18));
    name->setTextColor(kCellTitle);
    name->setGeometry(95, 18, w - 110, 30);

    level = new QPushButton(titleBG);
    level->setObjectName(QStringLiteral("level"));
    level->setFlat(true);
    level->setFont(ui::theme::font(14));
    level->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; border: none; "
                                        "border-radius: 14px; background: transparent; }")
                             .arg(ui::theme::css(ui::theme::kSubtitle)));
    level->setGeometry(95, 50, 150, 30);
    // Stays hidden until showHeaderState knows the verification state; describeHeader leaves it
    // out for as long.
    level->hide();
    connect(level, &QPushButton::clicked, this, &MyViewController::openLevel);

    // 2. the red dot beside "未实名认证"
    circleView = new QWidget(titleBG);
    circleView->setObjectName(QStringLiteral("circleView"));
    circleView->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 3px;").arg(ui::theme::css(kRed)));
    circleView->setAttribute(Qt::WA_StyledBackground);
    circleView->resize(5, 5);
    circleView->hide();
    m_safeNum = 0;
    m_saveMoney.clear();

    // 3. the settings button
    const QPixmap settings = platform::imageNamed(QStringLiteral("qx_2icon_setting"));
    // Created without a parent, then handed to the bar item as its custom view. It is fixed to the
    // picture's size because no layout here sizes it.
    auto* settingButton = new QPushButton;
    settingButton->setObjectName(QStringLiteral("settingButton"));
    settingButton->setAccessibleName(QStringLiteral("设置"));
    settingButton->setIcon(QIcon(settings));
    settingButton->setIconSize(settings.size());
    settingButton->setFixedSize(settings.size());
    settingButton->setFlat(true);
    connect(settingButton, &QPushButton::clicked, this, [this] { openPageTag(605); });
    navigationItem()->setRightBarButtonItem(
        platform::BarButtonItem::withCustomView(settingButton, this));

    // The header and the avatar answer a tap once each, however often the tab appears.
    connect(platform::TapRecognizer::attachControl(titleBG), &platform::TapRecognizer::tapped, this,
            &MyViewController::openUser);
    connect(platform::TapRecognizer::attach(showImg), &platform::TapRecognizer::tapped, this,
            &MyViewController::openUser);
    showImg->setFocusProxy(titleBG);  // the keyboard opens the same through the header

    // Only prepared here; viewWillAppear decides whether it is shown.
    m_guide = new ui::GuideOverlay(QStringLiteral("qx_2wewe"), platform::OverlayKind::Other,
                                   kGuideMs, this);

    // Makes the next appearance with a user build the cards.
    m_isComplete = false;
}

// The order matters: guide and page logging come first, then the check for a user, then the cards,
// and last the figures that are written into them.
void MyViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    ui::form::endEditing(this);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // The key is stored before the guide opens, so it does not return even if the app ends while
    // it is showing. This happens before the user check, so the guide can also open when nobody is
    // signed in.
    if (!defaults.contains(kGuideKey)) {
        defaults.setObject(kGuideKey, kGuideKey);
        leadPage();
    }
    // Stands before the early return, so that the end logged in viewWillDisappear has its
    // beginning even when the screen goes straight to the first tab.
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
    // Without a user the first tab is selected and nothing is built or requested. m_isComplete
    // stays false, so the cards are built on a later appearance that has a user.
    if (core::Session::shared().userInfo.isEmpty()) {
        if (platform::TabBarController* tabs = tabBarController()) {
            tabs->setSelectedIndex(0);
        }
        return;
    }
    // Can precede buildBody because its answer touches only the header, which exists since
    // viewDidLoad.
    loaduserinfo();
    // Runs once. The name comes from the session so that the header is not blank while the request
    // is under way; later appearances keep the views and only refresh their contents.
    if (!m_isComplete) {
        name->setText(core::jsonText(core::Session::shared().userInfo.value("nickname")));
        describeHeader();
        buildBody();
    }
    // Has to follow buildBody: its answer writes to order and keepSafe without checking them.
    loadMyNumInfo();
    m_isComplete = true;
}

void MyViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

// Makes one tappable entry with icon and title. The frame and titleY are both in the card's
// coordinates, and the tag is bound into the click, so a new entry needs a matching case in
// openPageTag.
QPushButton* MyViewController::makeCell(QWidget* card, const QString& objectName, int tag,
                                        const QRect& frame, const QString& icon,
                                        const QString& title, int titleY, bool highlighted) {
    auto* cell = new QPushButton(card);
    cell->setObjectName(objectName);
    cell->setAccessibleName(title);
    cell->setGeometry(frame);
    cell->setFlat(true);
    // A highlighted cell is transparent at rest and draws a picture while pressed; the other kind,
    // used for the wallet, is plain white and shows no pressed state.
    cell->setStyleSheet(
        highlighted ? QStringLiteral("QPushButton { border: none; background: transparent; }"
                                     "QPushButton:pressed { border-image: "
                                     "url(:/images/qx_btn_Highlighted.png); }")
                    : QStringLiteral("QPushButton { border: none; background: white; }"));
    connect(cell, &QPushButton::clicked, this, [this, tag] { openPageTag(tag); });

    // Titles are placed in the card's coordinates; the icon stands 5 above its title.
    ui::views::picture(cell, QStringLiteral("icon"), icon,
                       QRect(15, qMax(0, titleY - frame.y() - 5), kIconSize, kIconSize));
    // With rows of 93 the order cell starts at y = 93 and its titleY is 93 + 31 - 7 = 117, so
    // inside the cell the title sits at 24 and the icon at 19.
    ui::views::label(cell, QStringLiteral("title"), title, 16, ui::theme::hex(kCellTitle))
        ->setGeometry(65, titleY - frame.y(), frame.width() - 70, 21);
    return cell;
}

// y is in the card's coordinates and the cell's own y is taken off, so the cell must already have
// its geometry. For the order cell in rows of 93, y = 142 becomes 142 - 93 = 49.
platform::PlainLabel* MyViewController::makeSubtitle(QWidget* cell, const QString& objectName,
                                                     const QString& text, int y, int height) {
    platform::PlainLabel* label = ui::views::label(cell, objectName, text, 12, subtitleGrey());
    label->setGeometry(65, y - cell->y(), cell->width() - 70, height);
    showFigure(label, text);
    return label;
}

// Builds a row of two entries with a line between them. The cells are h high but the card only h -
// 10, so the card clips their lowest 10 and leaves a gap before the next card.
QWidget* MyViewController::makeTwoCellCard(const QString& objectName, int top, const CardCell& left,
                                           const CardCell& right) {
    const int w = platform::Device::screenSize().width();
    const int h = int(m_item1height);
    QWidget* card = ui::views::panel(m_content, objectName, QRect(0, top, w, h - 10));
    int x = 0;
    // The first pass places the left cell at x = 0 and the second the right one at half the width.
    // Object names are the entry's name with "Cell" or "Subtitle" added.
    for (const CardCell* entry : {&left, &right}) {
        QPushButton* cell = makeCell(card, entry->name + QStringLiteral("Cell"), entry->tag,
                                     QRect(x, 0, w / 2, h), entry->icon, entry->title, h / 3 - 9);
        makeSubtitle(cell, entry->name + QStringLiteral("Subtitle"), entry->subtitle,
                     int(h * 0.5 + 5));
        x = w / 2;
    }
    ui::views::divider(card, QStringLiteral("separator"), QRect(w / 2, 0, 1, h + 1),
                       ui::theme::hex(kSeparator));
    return card;
}

// Lays the cards out from the row height h. With h = 93, card1 runs from 110 to 286, card2 from
// 296 to 379 and card3 from 389 to 472, which leaves 10 between neighbours. A change to one top or
// height has to be carried through the others.
void MyViewController::buildBody() {
    const int w = platform::Device::screenSize().width();
    const int h = int(m_item1height);

    QWidget* card1 =
        ui::views::panel(m_content, QStringLiteral("card1"), QRect(0, 110, w, 2 * h - 10));
    QPushButton* wallet =
        makeCell(card1, QStringLiteral("walletCell"), 600, QRect(0, 0, w, h),
                 QStringLiteral("qx_2icon_70x70_money"), QStringLiteral("我的钱包"), 25, false);
    // Lies on top of the wallet cell and takes the click itself, so a tap on the balance shows or
    // hides it while a tap elsewhere in the cell opens the wallet.
    moneyButton = new QPushButton(wallet);
    moneyButton->setObjectName(QStringLiteral("moneyButton"));
    moneyButton->setAccessibleName(QStringLiteral("显示余额"));
    moneyButton->setCheckable(true);  // checked while the balance shows
    moneyButton->setFlat(true);
    moneyButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: white; }"));
    moneyButton->setGeometry(65, int(h * 0.5 + 5), w / 2, 30);
    connect(moneyButton, &QPushButton::clicked, this, &MyViewController::moneyHidden);
    money = new platform::PlainLabel(QStringLiteral("--"), wallet);
    money->setObjectName(QStringLiteral("money"));
    money->setFont(ui::theme::font(24));
    money->setTextColor(kRed);
    money->setGeometry(65, int(h * 0.5 + 5), w / 2, 30);
    // Lets a tap on the figure pass through to moneyButton, which lies beneath the label.
    money->setAttribute(Qt::WA_TransparentForMouseEvents);
    eyeImageView = new QLabel(wallet);
    eyeImageView->setObjectName(QStringLiteral("eyeImageView"));
    eyeImageView->setPixmap(platform::imageNamed(QStringLiteral("icon_2eye_open")));
    eyeImageView->adjustSize();
    eyeImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* arrow = new QLabel(wallet);
    arrow->setObjectName(QStringLiteral("arrow"));
    arrow->setPixmap(platform::imageNamed(QStringLiteral("right-1")));
    arrow->setScaledContents(true);
    arrow->setGeometry(w - 29, int(h * 0.5 - 7), 14, 17);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Needs money, moneyButton and eyeImageView, so it comes after all three are made. It applies
    // the stored choice to show or hide the balance.
    layoutMoney();

    QPushButton* safe =
        makeCell(card1, QStringLiteral("safeCell"), 601, QRect(0, h, w / 2, h),
                 QStringLiteral("qx_2icon_70x70_vip"), QStringLiteral("我的认证"), h + h / 3 - 7);
    keepSafe = makeSubtitle(safe, QStringLiteral("keepSafe"), kSafe, int(h * 1.5 + 3));
    QPushButton* orders =
        makeCell(card1, QStringLiteral("orderCell"), 501, QRect(w / 2, h, w / 2, h),
                 QStringLiteral("qx_2icon_70x70_paper"), QStringLiteral("我的订单"), h + h / 3 - 7);
    // Shows "--" until loadMyNumInfo brings the count.
    order = makeSubtitle(orders, QStringLiteral("order"), QStringLiteral("--"), int(h * 1.5 + 3));
    // The first line parts the wallet from the row below it, the second parts the two cells of
    // that row.
    for (const QRect& line : {QRect(0, h, w, 1), QRect(w / 2, h, 1, h)}) {
        ui::views::divider(card1, QStringLiteral("separator"), line, ui::theme::hex(kSeparator));
    }

    QWidget* card2 =
        makeTwoCellCard(QStringLiteral("card2"), 2 * h + 110,
                        {QStringLiteral("feedback"), 700, QStringLiteral("qx_2icon_70x70_qa"),
                         QStringLiteral("意见反馈"), QStringLiteral("报告问题有奖")},
                        {QStringLiteral("service"), 603, QStringLiteral("qx_2icon_70x70_servise"),
                         QStringLiteral("在线客服"), QStringLiteral("在线帮助")});
    // A third card in the same style holds the entries the page body otherwise lacks.
    QWidget* card3 =
        makeTwoCellCard(QStringLiteral("card3"), 3 * h + 110,
                        {QStringLiteral("partner"), 602, QStringLiteral("qx_2icon_70x70_partner"),
                         QStringLiteral("赚钱合伙人"), QStringLiteral("邀请好友一起赚")},
                        {QStringLiteral("about"), 604, QStringLiteral("qx_2icon_70x70_about"),
                         QStringLiteral("关于Daxulo"), QStringLiteral("了解我们")});

    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the + 1. With rows of 93 that is 471 + 1 = 472.
    m_content->resize(w, card3->geometry().bottom() + 1);
    // Qt does not show children added to an already visible parent by itself.
    for (QWidget* card : {card1, card2, card3}) {
        card->show();
    }
}

// Redraws the balance from the stored choice and m_saveMoney alone, so it can be called after
// either changes. Before buildBody there is no label and it returns.
void MyViewController::layoutMoney() {
    if (!money) {
        return;
    }
    const bool shown =
        platform::UserDefaults::standard().stringForKey(kShowKidn) == QLatin1String("1");
    money->setText(shown ? m_saveMoney : kHidden);
    eyeImageView->setPixmap(platform::imageNamed(shown ? QStringLiteral("icon_2eye_open")
                                                       : QStringLiteral("icon_2eye_cloze")));
    eyeImageView->adjustSize();
    const int h = int(m_item1height);
    // The label is made exactly as wide as its text, because the eye is placed from its right edge
    // and has to move when the text changes.
    const int textWidth = QFontMetrics(money->font()).horizontalAdvance(money->text());
    money->setGeometry(65, int(h * 0.5 + 5), textWidth, 30);
    // A click has already flipped the checkable button, so it is set again from the stored choice.
    // setChecked does not emit clicked, so moneyHidden is not called again.
    moneyButton->setChecked(shown);
    // A screen reader must not read out a balance that is hidden on the screen, so the description
    // follows the same choice.
    if (auto* wallet = money->parentWidget()) {
        wallet->setAccessibleDescription(shown ? m_saveMoney : QStringLiteral("余额已隐藏"));
    }
    // QRect::right() is one less than left plus width, hence the + 1 below. A shown balance 80
    // wide ends at 144, so the eye starts at 144 + 1 + 30 = 175; for the hidden text the gap is
    // 35.
    const int gap = shown ? 30 : 35;
    eyeImageView->move(money->geometry().right() + 1 + gap,
                       money->geometry().center().y() - eyeImageView->height() / 2);
}

// Flips the stored choice and redraws. With nothing stored the balance counts as hidden, so the
// first tap stores "1" and shows it.
void MyViewController::moneyHidden() {
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    const bool shown = defaults.stringForKey(kShowKidn) == QLatin1String("1");
    defaults.setObject(shown ? QStringLiteral("0") : QStringLiteral("1"), kShowKidn);
    layoutMoney();
}

// Tells whether an answer still belongs to the user it was requested for. Callers pass the id they
// captured when sending; an empty id is refused, so an answer to a request sent without a user is
// dropped.
bool MyViewController::stillSignedIn(const QString& userId) {
    const core::Session& session = core::Session::shared();
    return session.isLogin && !userId.isEmpty() && session.userId() == userId;
}

// Refreshes the header. The id is captured before sending and compared in the answer, since the
// user may change in between.
void MyViewController::loaduserinfo() {
    const QString userId = core::Session::shared().userId();
    core::Global::getData(
        QStringLiteral("/user2/profile"), {{QStringLiteral("userid"), userId}}, this,
        [this, userId](const QJsonValue& data) {
            if (!stillSignedIn(userId)) {
                return;  // the consultant signed out (or another signed in) meanwhile
            }
            const QJsonValue info = data.toObject().value(QStringLiteral("userinfo"));
            // Without a userinfo object the network error is shown and the header keeps what it
            // had.
            if (!info.isObject()) {
                ui::form::alert(core::kNetworkErrorText, this);
                return;
            }
            const QJsonObject profile = info.toObject();
            // The name and avatar come from the merged result, whereas showHeaderState below gets
            // the profile just as it arrived.
            const QJsonObject user = core::mergeProfile(profile);
            name->setText(core::jsonText(user.value(QStringLiteral("nickname"))));
            describeHeader();
            const QString avatar = core::jsonText(user.value(QStringLiteral("avatar")));
            showImg->setImageURL(QUrl(avatar), platform::imageNamed(QStringLiteral("add")),
                                 [this](bool) { ui::views::ring(showImg); });
            showHeaderState(profile);
        },
        [this](const QString& message) { ui::form::alert(message, this); });
}

// Only the value "4" counts as verified; anything else shows the unverified text with the red dot.
void MyViewController::showHeaderState(const QJsonObject& profile) {
    const bool verified =
        core::jsonText(profile.value(QStringLiteral("realnameverify"))) == QLatin1String("4");
    level->setText(verified ? kVerified : kNotVerified);
    if (verified) {
        level->setGeometry(95, 50, 150, 30);
        circleView->hide();
    } else {
        // The button shrinks to its text so that the dot can stand right behind it: text 84 wide
        // ends at 95 + 84 = 179 and the dot starts at 84 + 97 = 181.
        const int width = QFontMetrics(level->font()).horizontalAdvance(kNotVerified);
        level->setGeometry(95, 50, width, 30);
        circleView->setGeometry(width + 97, 57, 5, 5);
        circleView->show();
        circleView->raise();
    }
    // The button must be shown before describeHeader runs, which skips it while it is hidden.
    level->show();
    describeHeader();
}

// Joins the name and, once known, the verification state into the header's spoken description.
// Call it after either of them changes.
void MyViewController::describeHeader() {
    QStringList parts{name->text().trimmed()};
    // isHidden() reports only an explicit hide, so this also works while the screen itself is not
    // on display, where isVisible() would be false.
    if (!level->isHidden()) {
        parts << level->text();
    }
    // Without this an empty name would leave a separator at the front; with it the result is just
    // the verification text.
    parts.removeAll(QString());
    titleBG->setAccessibleDescription(parts.join(QStringLiteral("，")));
}

// Keeps the label and its cell's spoken description the same; setting the label's text directly
// would leave the old figure in the description.
void MyViewController::showFigure(platform::PlainLabel* subtitle, const QString& text) {
    subtitle->setText(text);
    if (QWidget* cell = subtitle->parentWidget()) {
        cell->setAccessibleDescription(text);
    }
}

// Asks the same path as loaduserinfo but without a userid, and reads the balance, order count and
// authentication from the answer.
void MyViewController::loadMyNumInfo() {
    const QString userId = core::Session::shared().userId();
    core::Global::getData(
        QStringLiteral("/user2/profile"), {}, this,
        [this, userId](const QJsonValue& value) {
            if (!stillSignedIn(userId)) {
                return;
            }
            const QJsonObject data = value.toObject();
            // The amount may arrive as a string or as a number. A missing one, or a string that is
            // no number, becomes 0 and is formatted as "0.00".
            const QJsonValue amount = data.value(QStringLiteral("money"));
            const double number =
                amount.isString() ? amount.toString().toDouble() : amount.toDouble();
            // Two decimals are fixed before the final formatting: 1234.5 goes in as "1234.50".
            m_saveMoney = core::Global::countNumAndChangeformat(QString::asprintf("%.2f", number));
            showFigure(order, core::jsonText(data.value(QStringLiteral("ordercount"))));
            layoutMoney();
            // Counts from 0 to 2: one for a real name state other than "4", one for an ismobile
            // other than "2". With "4" and "1" the result is 1 and the cell reads 存在1个风险.
            int risks = 0;
            const QJsonObject authentication =
                data.value(QStringLiteral("authentication")).toObject();
            if (core::jsonText(authentication.value(QStringLiteral("realnameverify"))) !=
                QLatin1String("4")) {
                ++risks;
            }
            const QJsonObject info = data.value(QStringLiteral("userinfo")).toObject();
            if (core::jsonText(info.value(QStringLiteral("ismobile"))) != QLatin1String("2")) {
                ++risks;
            }
            m_safeNum = risks;
            if (risks > 0) {
                showFigure(keepSafe, QStringLiteral("存在%1个风险").arg(risks));
                keepSafe->setTextColor(kRed);
            } else {
                showFigure(keepSafe, kSafe);
                // The label outlives a single load and may have been turned red by an earlier
                // answer, so the no-risk case sets the colour as well as the text.
                QPalette palette = keepSafe->palette();
                palette.setColor(QPalette::WindowText, subtitleGrey());
                keepSafe->setPalette(palette);
            }
        },
        [this](const QString& message) { ui::form::alert(message, this); });
}

void MyViewController::logEvent(const QString& eventId) {
    kits::analytics::Analytics::shared().event(eventId);
}

// Does nothing when a route returns no screen, so callers pass the route's result on unchecked.
// The title is set before the push.
void MyViewController::pushPage(platform::ViewController* screen, const QString& title,
                                const QString& backTitle) {
    if (!screen) {
        return;
    }
    screen->setTitle(title);
    ui::ScreenPush::push(this, screen, ui::ScreenPush::backTitled(backTitle));
}

// The one place where a cell's tag becomes a screen; an unknown tag is ignored. Apart from the
// wallet, events are logged on the tap itself, whether or not a screen was pushed.
void MyViewController::openPageTag(int tag) {
    switch (tag) {
        // Both tags open the wallet; openWallet uses the tag only to choose which event it logs.
        case 500:
        case 600:
            openWallet(tag);
            break;
        case 501:
            pushPage(ui::routes::orders(), QStringLiteral("我的订单"));
            logEvent(QStringLiteral("me_order"));
            break;
        case 601:
            pushPage(ui::routes::security(), QStringLiteral("我的认证"));
            logEvent(QStringLiteral("me_renzheng"));
            break;
        case 602:
            // Set before the route creates the page, so the mode is already in the session by
            // then.
            core::Session::shared().webPageMode = QStringLiteral("home");
            pushPage(ui::routes::partner(), QStringLiteral("赚钱合伙人"));
            logEvent(QStringLiteral("me_invited"));
            break;
        case 603:
            ui::SupportChatEntry::open(this);
            break;
        case 604:
            core::Session::shared().webPageMode = QStringLiteral("home");
            // The page is the web module's: it opens off the GUI thread behind the overlay.
            ui::WebModuleLoader::whenOpen(this, [this](ui::WebModule*) {
                pushPage(ui::routes::about(), QStringLiteral("关于Daxulo"), QStringLiteral("返回"));
            });
            // Logged straight away, without waiting for the web module to open.
            logEvent(QStringLiteral("me_about"));
            break;
        case 605:
            pushPage(ui::routes::settings(), QStringLiteral("设置"));
            logEvent(QStringLiteral("me_set"));
            break;
        case 700:
            logEvent(QStringLiteral("feedback_home"));
            pushPage(ui::routes::feedback(), QStringLiteral("意见反馈"));
            break;
        default:
            break;
    }
}

// A second tap while the wallet loads sends nothing (the form request is busy).
void MyViewController::openWallet(int tag) {
    // The wallet page is built from the answer, so it opens only once the data is here. The event
    // is logged at that point too, so a failed request logs none.
    m_wallet.getData(QStringLiteral("/wallet/mywallet"), {}, [this, tag](const QJsonValue& data) {
        pushPage(ui::routes::myMoney(data.toObject()), QStringLiteral("我的钱包"));
        logEvent(tag == 500 ? QStringLiteral("me_balance") : QStringLiteral("me_money"));
    });
}

void MyViewController::openUser() {
    auto* screen = new UserInfoViewController;
    pushPage(screen, QStringLiteral("基本资料"));
}

// Real name verification comes after binding a phone: ismobile "1" leads to the binding prompt,
// any other value straight to verification. The value is read from the session, without a new
// request.
void MyViewController::openLevel() {
    const QString ismobile =
        core::jsonText(core::Session::shared().profileInfo.value(QStringLiteral("ismobile")));
    if (ismobile == QLatin1String("1")) {
        auto* alert =
            new platform::AlertView(ui::form::kTitle, QStringLiteral("未绑定手机号，请先绑定"),
                                    this, QStringLiteral("再考虑一下"), {QStringLiteral("去绑定")});
        // clickedButtonAtIndex recognises the alert by this tag, so it is set before the alert can
        // be answered.
        alert->setTag(kBindPhoneAlertTag);
        alert->show();
        return;
    }
    pushPage(ui::routes::realNameVerify(), QStringLiteral("实名认证"));
}

void MyViewController::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) {
    if (!alertView || alertView->tag() != kBindPhoneAlertTag) {
        return;  // the other alerts only inform
    }
    // Index 1 is the 去绑定 button; any other answer leaves the user on this screen.
    if (buttonIndex == 1) {
        pushPage(ui::routes::phoneBinding(), QStringLiteral("手机绑定"));
    }
}

// Only shows the guide; remembering that it was shown is left to viewWillAppear.
void MyViewController::leadPage() {
    if (m_guide) {
        m_guide->show();
    }
}

void MyViewController::closeLeadPage() {
    if (m_guide) {
        m_guide->close();
    }
}

// Has nothing to store on closing, since viewWillAppear wrote the guide's key before opening it.
void MyViewController::removeAction() {
    closeLeadPage();
}

}  // namespace account
