/*
 * Shows the signed-in user's profile as rows identified by number and lets the user change parts
 * of it. The data comes from the session's profileInfo or, when that is empty, from the service;
 * both ways end in showInfo, which keeps a copy in nd and fills the rows. A tap goes by its tag to
 * Actiondo, which opens an editor, a picker or another screen. Gender, birthday and avatar are
 * sent to the service first, and the session is updated only after it accepts them. viewDidLoad
 * has to run before anything else touches the rows or the picker host.
 */
#include "account/UserInfoViewController.h"
#include "account/AccountForm.h"

#include <QHash>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "account/EditorTransition.h"
#include "account/SetUserInfoViewController.h"
#include "account/UserLevelViewController.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "core/PhotoUpload.h"
#include "core/ProfileMerge.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "kits/analytics/Analytics.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/RoundImageView.h"
#include "platform/TapRecognizer.h"
#include "ui/Form.h"
#include "ui/PhotoSource.h"
#include "ui/PhotoUploadFlow.h"
#include "ui/PickerSheetHost.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/Views.h"
#include "ui/ZHPickView.h"
#include "ui/item.h"

namespace account {

namespace {

using form::kFemale;
using form::kMale;
// These two values go into m_pickType and decide how a picked result is read; kAge stands for the
// birthday picker.
const QString kSex = QStringLiteral("sex");
const QString kAge = QStringLiteral("age");
constexpr int kAvatarSize = 56;
// The avatar header is 8 shorter than this, 62, so the 56-pixel avatar placed at 3 has 3 left
// below it as well.
constexpr int kRowsTop = 70;

// States and codes are compared as text on this screen, so fields are read through here before a
// comparison.
QString text(const QJsonObject& object, const char* key) {
    return core::jsonText(object.value(QLatin1String(key)));
}

}  // namespace

UserInfoViewController::UserInfoViewController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("UserInfoViewController"));
}

UserInfoViewController::~UserInfoViewController() = default;

// The keys are not a continuous range: "5" and "10" have titles, while "6", an empty text or any
// other value falls back to "普卡顾问".
QString UserInfoViewController::levelTitle(const QString& starnum) {
    static const QHash<QString, QString> titles{
        {QStringLiteral("2"), QStringLiteral("银卡顾问")},
        {QStringLiteral("3"), QStringLiteral("金卡顾问")},
        {QStringLiteral("4"), QStringLiteral("白金卡顾问")},
        {QStringLiteral("5"), QStringLiteral("黑金卡顾问")},
        {QStringLiteral("10"), QStringLiteral("钻石卡顾问")}};
    return titles.value(starnum, QStringLiteral("普卡顾问"));
}

// A null string means that there is nothing to show, and showInfo then leaves the row as it was.
// State "1" is such a case.
QString UserInfoViewController::stateText(const QString& state) {
    if (state == QLatin1String("2")) {
        return QStringLiteral("待审核");
    }
    if (state == QLatin1String("3")) {
        return QStringLiteral("审核失败");
    }
    if (state == QLatin1String("4")) {
        return QStringLiteral("通过审核");
    }
    return QString();
}

// Needs m_content, the row's parent, to exist. The tag is the row's identity everywhere: in
// m_rows, in its object name and in the switch in Actiondo.
ui::item* UserInfoViewController::makeRow(int tag, const QString& title, bool arrow, int y) {
    auto* item = new ui::item(title, arrow, m_content);
    item->setObjectName(QStringLiteral("row%1").arg(tag));
    item->setAccessibleName(title);
    item->setGeometry(0, y, platform::Device::screenSize().width(), ui::item::kHeight);
    // Has to come before setRowActs, which looks the row up by its tag and would return without
    // attaching a tap.
    m_rows.insert(tag, item);
    // The phone number and the invitation code only show a value.
    setRowActs(tag, tag != 15 && tag != 19);
    return item;
}

// Can be called again with the same value without effect. showInfo runs many times, and a second
// recognizer on one row would call Actiondo twice for a single tap.
void UserInfoViewController::setRowActs(int tag, bool acts) {
    ui::item* item = row(tag);
    if (!item) {
        return;
    }
    // Only the row's own recognizer counts, not one that belongs to a widget inside it.
    auto* tap = item->findChild<platform::TapRecognizer*>(QString(), Qt::FindDirectChildrenOnly);
    if (acts && !tap) {
        connect(platform::TapRecognizer::attachControl(item), &platform::TapRecognizer::tapped,
                this, [this, tag] { Actiondo(tag); });
    } else if (!acts && tap) {
        // Never from its own tap: a filled name comes with the profile's reading.
        delete tap;
        // A row that no longer acts should not be reachable with the keyboard either.
        item->setFocusPolicy(Qt::NoFocus);
    }
}

// Gives null for a tag that has no row. showInfo uses the result unchecked, so tags 11 to 19 must
// all have been made by then.
ui::item* UserInfoViewController::row(int tag) const {
    return m_rows.value(tag);
}

void UserInfoViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();

    menuScroll = new QScrollArea(this);
    menuScroll->setObjectName(QStringLiteral("menuScroll"));
    menuScroll->setFrameShape(QFrame::NoFrame);
    menuScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    menuScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size it is given below instead of shrinking to the viewport; that is
    // what lets it scroll.
    menuScroll->setWidgetResizable(false);
    menuScroll->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(menuScroll);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("menuContent"));
    m_content->resize(w, kContentHeight);
    menuScroll->setWidget(m_content);

    auto* header = new QWidget(m_content);
    header->setObjectName(QStringLiteral("avatarHeader"));
    // Without this the palette's white would not be painted and the screen's background would show
    // through.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Qt::white);
    header->setPalette(palette);
    header->setGeometry(0, 0, w, kRowsTop - 8);
    auto* avatarTitle = new platform::PlainLabel(QStringLiteral("头像"), header);
    avatarTitle->setObjectName(QStringLiteral("avatarTitle"));
    avatarTitle->setFont(ui::theme::font(15));
    avatarTitle->setGeometry(15, 0, 80, kRowsTop - 8);
    showimg = ui::views::avatar(header, QStringLiteral("showimg"),
                                QRect(w - 30 - kAvatarSize, 3, kAvatarSize, kAvatarSize));
    showimg->setAccessibleName(QStringLiteral("更换头像"));
    connect(platform::TapRecognizer::attachControl(showimg), &platform::TapRecognizer::tapped, this,
            &UserInfoViewController::selectimg);

    // The real-name entry beside the avatar: its state and a button into the verification.
    realTxt = new platform::PlainLabel(QStringLiteral("未审核"), header);
    realTxt->setObjectName(QStringLiteral("realTxt"));
    realTxt->setFont(ui::theme::font(12));
    realTxt->setTextColor(ui::theme::kSecondaryText);
    realTxt->setGeometry(90, 20, 70, 22);
    seleBtn = new QPushButton(QStringLiteral("实名"), header);
    seleBtn->setObjectName(QStringLiteral("seleBtn"));
    seleBtn->setAccessibleName(QStringLiteral("实名认证"));
    seleBtn->setFont(ui::theme::font(12));
    seleBtn->setFlat(true);
    seleBtn->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid "
                                          "%1; border-radius: 4px; background: white; }")
                               .arg(ui::theme::css(ui::theme::kAccent)));
    seleBtn->setGeometry(160, 19, 44, 24);
    connect(seleBtn, &QPushButton::clicked, this, &UserInfoViewController::shiming);

    // The rows, in the order of the Profile page; a gap between the person and the account.
    makeRow(11, QStringLiteral("真实姓名"), false, kRowsTop);
    makeRow(12, QStringLiteral("昵称"), true, kRowsTop + 50);
    makeRow(13, QStringLiteral("性别"), true, kRowsTop + 100);
    makeRow(14, QStringLiteral("生日"), true, kRowsTop + 150);
    makeRow(15, QStringLiteral("手机号"), false, kRowsTop + 200);
    makeRow(16, QStringLiteral("实名认证"), true, kRowsTop + 260);
    makeRow(17, QStringLiteral("顾问认证"), true, kRowsTop + 310);
    makeRow(18, QStringLiteral("顾问等级"), false, kRowsTop + 360);
    makeRow(19, QStringLiteral("邀请码"), false, kRowsTop + 410);

    sexs = {kMale, kFemale};
    m_pickType.clear();
    m_pickerHost = new ui::PickerSheetHost(this);
    m_photoSource = new ui::PhotoSource(this);
}

// Fills the rows again at each appearance, so a value changed in the session by another screen
// shows on return. An empty profile is loaded instead.
void UserInfoViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(QLatin1String(kAnalyticsPage));
    const QJsonObject profile = core::Session::shared().profileInfo;
    if (profile.isEmpty()) {
        loaduserinfo();
        return;
    }
    showInfo(profile);
    const QString state = text(profile, "realnameverify");
    // Differs from stateText in that "1" has a text too. An unknown state leaves the label
    // unchanged, and "4" also sets isRealName, which turns the button beside the avatar off.
    static const QHash<QString, QString> states{{QStringLiteral("1"), QStringLiteral("未审核")},
                                                {QStringLiteral("2"), QStringLiteral("待审核")},
                                                {QStringLiteral("3"), QStringLiteral("审核失败")},
                                                {QStringLiteral("4"), QStringLiteral("通过审核")}};
    if (states.contains(state)) {
        realTxt->setText(states.value(state));
        if (state == QLatin1String("4")) {
            isRealName = true;
        }
    }
}

void UserInfoViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QLatin1String(kAnalyticsPage));
}

// Does nothing once a profile has been loaded or while a load is running, so repeated appearances
// do not repeat the request.
void UserInfoViewController::loaduserinfo() {
    core::Session& session = core::Session::shared();
    if (session.isUserInfoLoaded || m_load.isBusy()) {
        return;
    }
    // Captured by value, since the session may belong to someone else when the reply comes.
    const QString userId = session.userId();
    m_load.getData(QStringLiteral("/userbase/getuserinfo"), {{QStringLiteral("userid"), userId}},
                   [this, userId](const QJsonValue& data) {
                       core::Session& session = core::Session::shared();
                       if (!session.isLogin || session.userId() != userId) {
                           return;  // a reply for a user who is no longer signed in
                       }
                       const QJsonValue info = data.toObject().value(QStringLiteral("userinfo"));
                       if (!info.isObject()) {
                           // No profile in the reply: a failed load, tried again on the next
                           // appearance.
                           ui::form::alert(core::kNetworkErrorText, this);
                           return;
                       }
                       const QJsonObject profile = info.toObject();
                       // Set only after the reply proved to hold a profile; set earlier, it would
                       // block the retry after a failed load.
                       session.isUserInfoLoaded = true;
                       core::mergeProfile(
                           profile, {QStringLiteral("consultantstatus"),
                                     QStringLiteral("realnameverify"), QStringLiteral("starnum")});
                       showInfo(profile);
                   });
}

void UserInfoViewController::showAvatar(const QString& address) {
    // The ring is drawn from the completion callback whether or not the load succeeded, as the
    // result is ignored.
    showimg->setImageURL(QUrl(address), platform::imageNamed(QStringLiteral("add")),
                         [this](bool) { ui::views::ring(showimg); });
}

void UserInfoViewController::showInfo(const QJsonObject& info) {
    // Actiondo decides from nd, so it must change together with the rows, or a tap would act on
    // older values.
    nd = info;
    showAvatar(text(info, "avatar"));
    row(19)->setNoArrowRightTile(text(info, "regcode"));
    const QString realname = text(info, "realname");
    row(11)->setNoArrowRightTile(realname.isEmpty() ? QStringLiteral("未实名认证") : realname);
    // Only an empty name opens the verification.
    setRowActs(11, realname.isEmpty());
    // An empty nickname, birthday or phone does not clear its row; the text already there stays.
    const QString nickname = text(info, "nickname");
    if (!nickname.isEmpty()) {
        row(12)->setRightTile(nickname);
    }
    const QString gender = text(info, "gender");
    if (gender != QLatin1String("3")) {
        row(13)->setRightTile(gender == QLatin1String("1") ? kMale : kFemale);
    }
    // The key is spelled "brithday" in the reply, in the session and in the save request. All of
    // them have to keep the same spelling.
    const QString birthday = text(info, "brithday");
    if (!birthday.isEmpty()) {
        row(14)->setRightTile(birthday);
    }
    const QString phone = text(info, "phone");
    if (!phone.isEmpty()) {
        // Shorter than seven characters there is nothing to hide: shown as it is.
        row(15)->setNoArrowRightTile(ui::form::maskedMobile(phone));
    }
    const QString realState = stateText(text(info, "realnameverify"));
    if (!realState.isNull()) {
        row(16)->setRightTile(realState);
    }
    const QString consultantState = stateText(text(info, "consultantstatus"));
    if (!consultantState.isNull()) {
        row(17)->setRightTile(consultantState);
    }
    // The level comes from the session's userInfo, not from the profile passed in. A starnum of
    // "3" shows "金卡顾问".
    row(18)->setNoArrowRightTile(
        levelTitle(core::jsonText(core::Session::shared().userInfo.value("starnum"))));
}

// The route may give no screen, and then the tap has no effect.
void UserInfoViewController::openRealName() {
    platform::ViewController* screen = ui::routes::realNameVerify();
    if (!screen) {
        return;
    }
    screen->setTitle(QStringLiteral("实名认证"));
    ui::ScreenPush::push(this, screen);
}

// Tags without a case, such as 15 and 19, fall to the default and do nothing.
void UserInfoViewController::Actiondo(int tag) {
    switch (tag) {
        case 11:
            if (text(nd, "realname").isEmpty()) {
                openRealName();
            }
            break;
        case 12: {
            // Checked before the editor is created, because without a navigation controller
            // nothing would take the new screen over.
            platform::NavigationController* nav = navigationController();
            if (!nav) {
                return;
            }
            auto* editor = new SetUserInfoViewController;
            // The title is also the editor's mode, so it must be exactly this constant and be set
            // before the push.
            editor->setTitle(SetUserInfoViewController::kNickname);
            setHidesBottomBarWhenPushed(true);
            editor->setHidesBottomBarWhenPushed(true);
            EditorTransition::push(nav, editor);
            break;
        }
        case 13:
            openPicker(kSex);
            break;
        case 14:
            openPicker(kAge);
            break;
        case 16:
            openRealName();
            break;
        case 17: {
            // Consultant verification opens only when the real-name state is "4". States "1" to
            // "3" each explain what is missing, and any other value does nothing.
            const QString state = text(nd, "realnameverify");
            if (state == QLatin1String("1")) {
                ui::form::alert(QStringLiteral("请先实名认证。"), this);
            } else if (state == QLatin1String("2")) {
                ui::form::alert(QStringLiteral("实名认证审核中，请耐心等待。"), this);
            } else if (state == QLatin1String("3")) {
                ui::form::alert(QStringLiteral("实名认证失败，请重新提交审核。"), this);
            } else if (state == QLatin1String("4")) {
                platform::ViewController* screen = ui::routes::consultantVerify();
                if (screen) {
                    screen->setTitle(QStringLiteral("金融顾问认证"));
                    ui::ScreenPush::push(this, screen);
                }
            }
            break;
        }
        case 18:
            openLevelPage();
            break;
        default:
            break;
    }
}

// The page is pushed from the reply's callback, not from the tap; the reply's content is not used.
void UserInfoViewController::openLevelPage() {
    m_grade.getData(QStringLiteral("/app/consultantgrade"), {}, [this](const QJsonValue&) {
        auto* level = new UserLevelViewController;
        level->setTitle(QStringLiteral("我的等级"));
        ui::ScreenPush::push(this, level);
    });
}

void UserInfoViewController::openPicker(const QString& type) {
    m_pickType = type;
    // A tap while a picker is open only closes it. Going from gender to birthday therefore takes
    // two taps: one to close, one to open the date picker.
    if (m_pickerHost->isOpen()) {
        m_pickerHost->close();
        return;
    }
    ui::ZHPickView* picker =
        type == kSex
            ? ui::ZHPickView::initPickviewWithArray(sexs, false)
            : ui::ZHPickView::initDatePickWithDate(
                  platform::Clock::now(), platform::DatePicker::Mode::Date, false, QDateTime());
    picker->setPickViewColer(Qt::white);
    picker->setTintColor(ui::theme::hex(ui::theme::kAccent));
    m_pickerHost->open(picker, this);
}

// The host is made in viewDidLoad; before that the answer is simply false.
bool UserInfoViewController::isPick() const {
    return m_pickerHost && m_pickerHost->isOpen();
}

void UserInfoViewController::closePicker() {
    m_pickerHost->close();
}

void UserInfoViewController::closePick() {
    m_pickerHost->close();
}

// Cancelling has no value to save, so nothing is done here.
void UserInfoViewController::toobarBackBtnHaveClick() {}

// The result arrives as plain text, so m_pickType decides its meaning. Gender becomes "1" for
// kMale and otherwise "2"; a birthday keeps its first ten characters, the length of a date such as
// 1990-05-17, which cuts off a time behind it.
void UserInfoViewController::toobarDonBtnHaveClick(ui::ZHPickView* pickView,
                                                   const QString& resultString) {
    Q_UNUSED(pickView);
    if (m_pickType == kSex) {
        saveGender(resultString == kMale ? QStringLiteral("1") : QStringLiteral("2"));
    } else {
        saveBirthday(resultString.left(10));
    }
}

// Choosing the value already in the session sends nothing. A failure closes the picker as well,
// with the row and the session unchanged.
void UserInfoViewController::saveGender(const QString& value) {
    if (value == text(core::Session::shared().profileInfo, "gender")) {
        closePicker();
        return;
    }
    m_save.getData(
        QStringLiteral("/userbase/attsaveinfo"), {{QStringLiteral("gender"), value}},
        [this, value](const QJsonValue&) {
            core::Session& session = core::Session::shared();
            // Both copies are updated: the session's is compared on the next pick and shown at the
            // next appearance, while nd serves taps on this screen.
            session.profileInfo.insert(QStringLiteral("gender"), value);
            nd.insert(QStringLiteral("gender"), value);
            row(13)->setRightTile(value == QLatin1String("1") ? kMale : kFemale);
            closePicker();
        },
        [this](const QString&) { closePicker(); });
}

// Works like saveGender, with the date sent, stored and shown as the same text.
void UserInfoViewController::saveBirthday(const QString& date) {
    if (date == text(core::Session::shared().profileInfo, "brithday")) {
        closePicker();
        return;
    }
    m_save.getData(
        QStringLiteral("/userbase/attsaveinfo"), {{QStringLiteral("brithday"), date}},
        [this, date](const QJsonValue&) {
            core::Session::shared().profileInfo.insert(QStringLiteral("brithday"), date);
            nd.insert(QStringLiteral("brithday"), date);
            row(14)->setRightTile(date);
            closePicker();
        },
        [this](const QString&) { closePicker(); });
}

// An empty list means that no photo was taken or chosen, and the present avatar stays. Otherwise
// only the first photo is used.
void UserInfoViewController::selectimg() {
    m_photoSource->show(
        [this](const QList<ui::PhotoSource::Photo>& photos, ui::PhotoSource::Origin) {
            if (photos.isEmpty()) {
                return;
            }
            const QImage edited = ui::centreSquare(photos.first().image);
            // Shown at once as a preview, before the upload. The session gets the new address only
            // in changImg.
            showimg->setImage(QPixmap::fromImage(edited));
            uploadImg(edited);
        });
}

void UserInfoViewController::uploadImg(const QImage& image) {
    // Each upload takes the next number. If upload 2 starts before upload 1 ends, the answer to 1
    // finds 1 against 2 and is dropped, so the older picture cannot win and the loading sign stays
    // for the newer one.
    const int serial = ++m_uploadSerial;
    ui::PhotoUploadFlow::uploadImg(image, this, &loading, [this, serial](const QString& address) {
        if (serial != m_uploadSerial) {
            return;
        }
        loading.endLoading();
        changImg(address);
    });
}

// Second half of an avatar change: the picture is already uploaded, and this records its address
// in the profile.
void UserInfoViewController::changImg(const QString& address) {
    m_save.getData(QStringLiteral("/userbase/attsaveinfo"), {{QStringLiteral("avatar"), address}},
                   [this, address](const QJsonValue&) {
                       core::Session& session = core::Session::shared();
                       // The avatar is kept in two session objects. userInfo is also written to
                       // the defaults, so the insertion must come before setUserInfo, while
                       // profileInfo feeds this screen.
                       session.userInfo.insert(QStringLiteral("avatar"), address);
                       core::SessionDefaults::setUserInfo(session.userInfo);
                       session.profileInfo.insert(QStringLiteral("avatar"), address);
                       // The user database holds its own record of the user, so it is given the
                       // new address with the current nickname.
                       core::RCDataBaseManager::shareInstance().insertUserToDB(kits::im::RCUserInfo(
                           session.userId(), text(session.userInfo, "nickname"), address));
                       showInfo(session.profileInfo);
                   });
}

// Does nothing for a verified user and only informs while a check is pending. State "3", a failed
// check, goes on to openRealName so that the user can try again.
void UserInfoViewController::shiming() {
    if (isRealName) {
        return;
    }
    if (text(core::Session::shared().profileInfo, "realnameverify") == QLatin1String("2")) {
        ui::form::alert(QStringLiteral("实名认证审核中，请耐心等待。"), this);
        return;
    }
    openRealName();
}

void UserInfoViewController::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) {
    // The alerts of this screen only inform.
    Q_UNUSED(alertView);
    Q_UNUSED(buttonIndex);
}

}  // namespace account
