/*
 * Builds the new-user profile form and carries its answers on to the sign-up or the phone binding.
 * The mode, number, code and account data are read while the screen loads or later, so the mode
 * and account data must be set before that. The nickname, gender and avatar address live in member
 * strings, and showInfo draws the form from these, not from the object it is given. Typing, the
 * gender picker and the photo upload each update their own string. The next button checks the
 * form, then either submits it or hands a filled-in copy of the account data to the binding
 * screen.
 */
#include "account/WeChatInfoViewController.h"
#include "account/AccountForm.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "account/RealNameViewController.h"
#include "account/RegeditViewController.h"
#include "account/SignInSession.h"
#include "account/TestPhoneViewController.h"
#include "core/Global.h"
#include "core/JsonText.h"
#include "core/PhotoUpload.h"
#include "core/Session.h"
#include "platform/Animation.h"
#include "platform/BarButtonItem.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "platform/TapRecognizer.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/PhotoSource.h"
#include "ui/PhotoUploadFlow.h"
#include "ui/PickerSheetHost.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"
#include "ui/item.h"

namespace account {

namespace {
// Doubles as the mark for no gender chosen: genderTitle gives it back for an unknown code, and
// next() refuses to go on while the label shows it.
const QString kChoose = QStringLiteral("请选择");
using form::kFemale;
using form::kMale;
// The form moves up this far while the invitation code is typed, so the field stays above the
// keyboard.
constexpr int kKeyboardLift = 128;
constexpr quint32 kRingColour = ui::theme::kRingGrey;

// Code "1" gives the male title and "2" the female one; any other text, the empty string included,
// gives the prompt.
QString genderTitle(const QString& code) {
    if (code == QLatin1String("1")) {
        return kMale;
    }
    if (code == QLatin1String("2")) {
        return kFemale;
    }
    return kChoose;
}

}  // namespace

WeChatInfoViewController::WeChatInfoViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("WeChatInfoViewController"));
    // toobarDonBtnHaveClick compares the picked string with kMale, so the picker must be filled
    // from the same constants.
    sexs = {kMale, kFemale};
}

// The picker host and the photo source take their sheets along.
WeChatInfoViewController::~WeChatInfoViewController() = default;

// Walks the text one UTF-16 unit at a time and keeps what is not in the removed set, so "a(b)#1"
// becomes "ab1". Every entry in the set is a single unit, so a surrogate pair is not split. Spaces
// are not in the set and stay.
QString WeChatInfoViewController::strippedNickname(const QString& nickname) {
    static const QString removed = QStringLiteral(
        "\"#$%&'()*+-:=@[\\]^_{|}~\u00A5\u2022\u20AC\u3001\u300C\u300D\uFF02\uFF08\uFF09\uFF0F"
        "\uFF1A\uFF1B\uFF1C\uFF1E\uFFE5");
    QString result;
    result.reserve(nickname.size());
    for (const QChar c : nickname) {
        if (!removed.contains(c)) {
            result.append(c);
        }
    }
    return result;
}

// The row becomes a child of m_content, which must exist by then. The tag is used only by the tap
// handler, so it has no effect on a row without an arrow.
ui::item* WeChatInfoViewController::makeRow(int tag, const QString& name, const QString& title,
                                            bool arrow, int y) {
    auto* row = new ui::item(title, arrow, m_content);
    row->setObjectName(name);
    row->setGeometry(0, y, platform::Device::screenSize().width(), ui::item::kHeight);
    // A row with an arrow opens a picker: it is a control. A row holding a field is none; the
    // field is the stop.
    if (arrow) {
        connect(platform::TapRecognizer::attachControl(row), &platform::TapRecognizer::tapped, this,
                [this, tag] { Actiondo(tag); });
    }
    return row;
}

// The order matters: m_content comes before the rows placed on it, and m_keyboardBar before the
// two fields that use it. Positions are worked out once from the screen width.
void WeChatInfoViewController::viewDidLoad() {
    setTitle(QStringLiteral("完善资料"));
    m_nickNameString.clear();
    m_sexString.clear();
    m_imageString.clear();
    // With the back button hidden, the close button takes its place in the bar and leads to
    // closePage.
    navigationItem()->setHidesBackButton(true);
    auto* close = new platform::BarButtonItem(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &platform::BarButtonItem::triggered, this, &WeChatInfoViewController::closePage);
    navigationItem()->setLeftBarButtonItem(close);

    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    m_pickerHost = new ui::PickerSheetHost(this);
    m_photoSource = new ui::PhotoSource(this);

    scroll = new QScrollArea(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the fixed size set below instead of shrinking to the viewport, so a screen
    // lower than kContentHeight can scroll to the buttons.
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("scrollContent"));
    m_content->resize(w, kContentHeight);
    scroll->setWidget(m_content);
    connect(platform::TapRecognizer::attach(m_content), &platform::TapRecognizer::tapped, this,
            &WeChatInfoViewController::resignKeyboard);

    // The ring is a widget of its own behind the picture, given its place and style by showAvatar.
    // It is transparent to the mouse so that it takes no taps.
    m_avatarRing = new QWidget(m_content);
    m_avatarRing->setObjectName(QStringLiteral("avatarRing"));
    m_avatarRing->setAttribute(Qt::WA_TransparentForMouseEvents);
    showingImage = new platform::RemoteImageView(m_content);
    showingImage->setObjectName(QStringLiteral("showingImage"));
    showingImage->setAccessibleName(QStringLiteral("更换头像"));
    showingImage->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFill);
    // Centred across the screen: at a width of 375 the left edge is (375 - 80) / 2 = 147.
    showingImage->setGeometry((w - kAvatarSize) / 2, 30, kAvatarSize, kAvatarSize);
    showingImage->setImage(platform::imageNamed(QStringLiteral("add")).toImage());
    cameraImage = new QLabel(m_content);
    cameraImage->setObjectName(QStringLiteral("cameraImage"));
    cameraImage->setAccessibleName(QStringLiteral("拍照或选择头像"));
    cameraImage->setPixmap(platform::imageNamed(QStringLiteral("qx_ui_camera")));
    cameraImage->resize(24, 24);
    cameraImage->setScaledContents(true);
    placeCameraImage();
    connect(platform::TapRecognizer::attachControl(showingImage), &platform::TapRecognizer::tapped,
            this, &WeChatInfoViewController::selectimg);
    connect(platform::TapRecognizer::attach(cameraImage), &platform::TapRecognizer::tapped, this,
            &WeChatInfoViewController::selectimg);
    cameraImage->setFocusProxy(showingImage);  // one stop for the picture and its badge

    m_keyboardBar = new platform::KeyboardAccessoryBar(this);
    m_keyboardBar->setObjectName(QStringLiteral("topView"));
    connect(m_keyboardBar, &platform::KeyboardAccessoryBar::donePressed, this,
            &WeChatInfoViewController::resignKeyboard);

    m_nicknameRow =
        makeRow(kNicknameRowTag, QStringLiteral("nicknameRow"), QStringLiteral("昵称"), false, 140);
    nickNameField = new platform::TextField(m_nicknameRow);
    nickNameField->setObjectName(QStringLiteral("nickNameField"));
    nickNameField->setPlaceholder(QStringLiteral("请输入昵称"));
    nickNameField->setAccessibleName(QStringLiteral("昵称"));
    nickNameField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nickNameField->setFrame(false);
    // At a width of 375 integer division gives x = 147 and a width of 212, so the field ends at
    // 359, a little short of the row's right edge. The invitation field uses the same numbers to
    // line up with it.
    nickNameField->setGeometry(w / 2 - 40, 5, w / 2 + 25, 40);
    nickNameField->setInputAccessoryView(m_keyboardBar);

    m_genderRow =
        makeRow(kGenderRowTag, QStringLiteral("genderRow"), QStringLiteral("性别"), true, 190);
    // The label belongs to the row; it is kept here because next() reads the chosen gender from
    // its text.
    sexLabel = m_genderRow->rightLabel();
    sexLabel->setObjectName(QStringLiteral("sexLabel"));
    sexLabel->setText(kChoose);

    m_inviteRow =
        makeRow(kInviteRowTag, QStringLiteral("inviteRow"), QStringLiteral("邀请码"), false, 240);
    inviteCodeField = new platform::TextField(m_inviteRow);
    inviteCodeField->setObjectName(QStringLiteral("inviteCodeField"));
    inviteCodeField->setPlaceholder(QStringLiteral("邀请码（选填）"));
    inviteCodeField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inviteCodeField->setFrame(false);
    inviteCodeField->setGeometry(w / 2 - 40, 5, w / 2 + 25, 40);
    inviteCodeField->setInputAccessoryView(m_keyboardBar);

    nextStep = ui::form::button(m_content, QStringLiteral("nextStep"), QStringLiteral("下一步"),
                                ui::theme::kAccent, 25);
    nextStep->setGeometry(20, 320, w - 40, 50);

    // textEdited is sent for the user's edits and not for setText, so nicknameEdited can put the
    // old text back without calling itself again.
    connect(nickNameField, &QLineEdit::textEdited, this, &WeChatInfoViewController::nicknameEdited);
    // showInfo fills the field without a textEdited signal, so the text to compare with is taken
    // afresh when editing starts.
    connect(nickNameField, &platform::TextField::editingDidBegin, this,
            [this] { m_lastNickname = nickNameField->text(); });
    // The nickname reaches m_nickNameString only when editing ends. Code that needs the string
    // calls resignKeyboard first.
    connect(nickNameField, &platform::TextField::editingDidEnd, this,
            [this] { m_nickNameString = nickNameField->text(); });
    // Only the invitation code, the lower of the two fields, lifts the form.
    connect(inviteCodeField, &platform::TextField::editingDidBegin, this,
            [this] { moveForKeyboard(true); });
    connect(inviteCodeField, &platform::TextField::editingDidEnd, this,
            [this] { moveForKeyboard(false); });
    connect(nextStep, &QPushButton::clicked, this, &WeChatInfoViewController::next);

    if (!m_weChatLogin) {
        // Signing up with the number and code in hand, on the shorter form.
        quickRegister = new QPushButton(QStringLiteral("快速注册"), m_content);
        quickRegister->setObjectName(QStringLiteral("quickRegister"));
        quickRegister->setAccessibleName(QStringLiteral("快速注册"));
        quickRegister->setFlat(true);
        quickRegister->setStyleSheet(
            QStringLiteral("border: none; color: %1;").arg(ui::theme::css(ui::theme::kAccent)));
        quickRegister->setGeometry(w / 2 - 60, 380, 120, 30);
        connect(quickRegister, &QPushButton::clicked, this,
                &WeChatInfoViewController::openQuickRegister);
    }
    // The strings are filled before showInfo because it draws from them; from the object itself it
    // reads only "regcode". In code mode they stay empty and the form starts blank.
    if (m_weChatLogin) {
        m_nickNameString =
            core::jsonText(m_thridPaltfromUserInfo.value(QStringLiteral("nickname")));
        m_sexString = core::jsonText(m_thridPaltfromUserInfo.value(QStringLiteral("gender")));
        m_imageString = core::jsonText(m_thridPaltfromUserInfo.value(QStringLiteral("avatar")));
        showInfo(m_thridPaltfromUserInfo);
    }
}

// Runs at each appearance, also on coming back from a pushed screen. The nickname, gender and
// avatar are drawn again from the member strings, so the profile does not replace what was entered
// here.
void WeChatInfoViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    const QJsonObject& profile = core::Session::shared().profileInfo;
    if (!profile.isEmpty()) {
        showInfo(profile);
    }
}

void WeChatInfoViewController::showInfo(const QJsonObject& info) {
    nd = info;
    showAvatar();
    placeCameraImage();
    nickNameField->setText(strippedNickname(m_nickNameString));
    m_genderRow->setRightTile(genderTitle(m_sexString));
    const QJsonValue regcode = nd.value(QStringLiteral("regcode"));
    if (!regcode.isNull()) {
        m_inviteRow->setRightTile(core::jsonText(regcode));
    }
}

// The avatar from imageString, or the placeholder; round with a grey ring either way.
void WeChatInfoViewController::showAvatar() {
    const QImage placeholder = platform::imageNamed(QStringLiteral("add")).toImage();
    QPointer<WeChatInfoViewController> self(this);
    // The image load may finish after the screen is gone, so the callback holds a QPointer and
    // does nothing once that is null.
    const auto ring = [self] {
        if (!self) {
            return;
        }
        // For the 80 pixel avatar the corner radius is 40. The ring is one pixel larger on each
        // side, 82 by 82 with radius 41, so half of its 2 pixel border shows around the picture.
        const QRect frame = self->showingImage->geometry();
        self->showingImage->setCornerRadius(frame.height() / 2.0);
        self->m_avatarRing->setGeometry(frame.adjusted(-1, -1, 1, 1));
        self->m_avatarRing->setStyleSheet(
            QStringLiteral("#avatarRing { border: 2px solid %1; border-radius: %2px; }")
                .arg(ui::theme::hex(kRingColour).name())
                .arg((frame.height() + 2) / 2));
        // Lowered so that the picture covers the inner part of the ring.
        self->m_avatarRing->lower();
    };
    const QUrl address(m_imageString);
    // Without a usable address nothing is loaded, and the ring is drawn at once.
    if (m_imageString.isEmpty() || !address.isValid()) {
        showingImage->setImage(placeholder);
        ring();
        return;
    }
    // The placeholder is handed over with the address, and the ring is drawn whatever result the
    // callback reports.
    showingImage->setImageURL(address, placeholder, [ring](bool) { ring(); });
}

// Puts the badge over the avatar's upper right edge: at a width of 375 it starts at 207, while the
// avatar spans 147 to 227. raise() keeps it above the picture.
void WeChatInfoViewController::placeCameraImage() {
    cameraImage->move(platform::Device::screenSize().width() / 2 + 20, 30);
    cameraImage->raise();
}

// A nickname takes no blanks: an edit that brings one in is undone.
void WeChatInfoViewController::nicknameEdited(const QString& text) {
    // The inserted text is what remains between the longest common start and end of the old and
    // new text. From "ab" to "a b" the prefix is 1 and the suffix 1, which leaves the single
    // blank.
    const QString before = m_lastNickname;
    int prefix = 0;
    while (prefix < before.size() && prefix < text.size() && before[prefix] == text[prefix]) {
        ++prefix;
    }
    // Both limits leave out the prefix, so a repeated character is not counted twice: from "aa" to
    // "aaa" the prefix is 2, the suffix 0 and the insertion "a".
    int suffix = 0;
    while (suffix < before.size() - prefix && suffix < text.size() - prefix &&
           before[before.size() - 1 - suffix] == text[text.size() - 1 - suffix]) {
        ++suffix;
    }
    const QString inserted = text.mid(prefix, text.size() - prefix - suffix);
    // Only the insertion is tested, so a blank already in a nickname from the account does not
    // block other edits, and a pure deletion passes.
    if (inserted.contains(QLatin1Char(' ')) || inserted.contains(QLatin1Char('\t'))) {
        nickNameField->setText(before);
        // setText moves the cursor to the end; this returns it to where the edit began.
        // m_lastNickname already equals the restored text.
        nickNameField->setCursorPosition(prefix);
        return;
    }
    m_lastNickname = text;
}

void WeChatInfoViewController::moveForKeyboard(bool up) {
    ui::form::slideForKeyboard(this, up ? -kKeyboardLift : 0);
}

void WeChatInfoViewController::resignKeyboard() {
    ui::form::endEditing(this);
}

// Only the gender row has an action. A second tap while the picker is open closes it without a
// choice.
void WeChatInfoViewController::Actiondo(int tag) {
    if (tag != kGenderRowTag) {
        return;
    }
    if (m_pickerHost->isOpen()) {
        m_pickerHost->close();
        return;
    }
    ui::ZHPickView* picker = ui::ZHPickView::initPickviewWithArray(sexs, false);
    picker->setPickViewColer(Qt::white);
    picker->setTintColor(ui::theme::hex(ui::theme::kAccent));
    // The choice comes back through toobarDonBtnHaveClick, which records it and closes the sheet.
    m_pickerHost->open(picker, this);
    resignKeyboard();
}

bool WeChatInfoViewController::isPick() const {
    // The host is null until viewDidLoad, so asking earlier gives false.
    return m_pickerHost && m_pickerHost->isOpen();
}

// Keeps the code in two members: m_sexKind goes out with the sign-up, m_sexString feeds showInfo
// and the phone binding. The picker offers two titles, so whatever is not kMale is "2".
void WeChatInfoViewController::toobarDonBtnHaveClick(ui::ZHPickView* pickView,
                                                     const QString& resultString) {
    Q_UNUSED(pickView);
    m_sexKind = resultString == kMale ? QStringLiteral("1") : QStringLiteral("2");
    sexLabel->setText(resultString);
    m_sexString = m_sexKind;
    m_pickerHost->close();
    // The sign-up's reply handler reads the gender back from here. The entry also makes the
    // profile non-empty, so viewWillAppear redraws the form from now on.
    QJsonObject profile = core::Session::shared().profileInfo;
    profile.insert(QStringLiteral("gender"), m_sexKind);
    core::Session::shared().profileInfo = profile;
}

void WeChatInfoViewController::closePick() {
    m_pickerHost->close();
}

void WeChatInfoViewController::selectimg() {
    // Ending the editing stores the typed nickname, which showInfo writes back into the field
    // after a successful upload.
    resignKeyboard();
    // Only the first photo is used, and the list must hold at least one.
    m_photoSource->show([this](const QList<ui::PhotoSource::Photo>& photos,
                               ui::PhotoSource::Origin) { didPickPhoto(photos.first().image); });
}

// The cropped picture is shown at once, before the service has it; a failed upload puts the
// earlier one back.
void WeChatInfoViewController::didPickPhoto(const QImage& photo) {
    const QImage edited = ui::centreSquare(photo);
    showingImage->setImage(edited);
    uploadImg(edited);
}

// The address goes to the service only with the sign-up. A failed upload leaves imageString as
// it was, and the avatar shows that again, so what is sent is what is seen.
void WeChatInfoViewController::uploadImg(const QImage& image) {
    loading.beginLoading();
    // Each upload takes the next number, and an answer counts only if its number is still the
    // latest. If a second photo is picked while upload 1 runs, the serial is 2, so the answer to 1
    // is dropped and the loading state stays until 2 ends.
    const int serial = ++m_uploadSerial;
    core::PhotoUpload::uploadImg(
        image, this,
        [this, serial](const QString& thumbUrl) {
            if (serial != m_uploadSerial) {
                return;
            }
            // Set before showInfo, which loads the avatar from this string.
            m_imageString = thumbUrl;
            showInfo(QJsonObject());
            loading.endLoading();
        },
        [this, serial] {
            if (serial != m_uploadSerial) {
                return;
            }
            ui::PhotoUploadFlow::showFailure(&loading);
            showAvatar();
        });
}

// Ends editing first so that m_nickNameString is current, then checks in order: a sign-up under
// way, the nickname, the gender. Each failed check stops here, so one alert is shown at a time.
void WeChatInfoViewController::next() {
    resignKeyboard();
    if (m_signUp.isBusy()) {
        return;
    }
    if (nickNameField->text().isEmpty()) {
        ui::form::alert(QStringLiteral("昵称不能为空"), nullptr);
        return;
    }
    if (sexLabel->text().isEmpty() || sexLabel->text() == kChoose) {
        ui::form::alert(QStringLiteral("性别不能为空"), nullptr);
        return;
    }
    if (!m_weChatLogin) {
        postUserInfo();
        return;
    }
    // Tested before the binding screen is created, so none is made without a stack to take it.
    if (!navigationController()) {
        return;
    }
    auto* bind = new TestPhoneViewController;
    bind->setTitle(QStringLiteral("验证手机"));
    // The form's values replace the account's under the keys viewDidLoad read; the account's other
    // entries travel on unchanged.
    m_thridPaltfromUserInfo.insert(QStringLiteral("regcode"), inviteCodeField->text());
    m_thridPaltfromUserInfo.insert(QStringLiteral("nickname"), m_nickNameString);
    m_thridPaltfromUserInfo.insert(QStringLiteral("avatar"), m_imageString);
    m_thridPaltfromUserInfo.insert(QStringLiteral("gender"), m_sexString);
    bind->setThridPaltfromUserInfo(m_thridPaltfromUserInfo);
    ui::ScreenPush::push(this, bind, ui::ScreenPush::backTitled(std::nullopt));
}

// The number and code are those given to this screen, and the nickname comes straight from the
// field.
void WeChatInfoViewController::postUserInfo() {
    // The sign-up goes out once: a second one with the same code is refused as expired, though
    // the first may have made the account.
    m_signUp.submit(
        QStringLiteral("/user2/login"),
        {{QStringLiteral("gender"), m_sexKind},
         {QStringLiteral("regcode"), inviteCodeField->text()},
         {QStringLiteral("nickname"), nickNameField->text()},
         {QStringLiteral("avatar"), m_imageString},
         {QStringLiteral("mobile"), m_phoneNumberStr},
         {QStringLiteral("smscode"), m_codeNumberStr}},
        [this](const QJsonValue& data) {
            // Read before the reply is saved into the session, while the profile still holds what
            // the picker put there.
            const QString gender =
                core::jsonText(core::Session::shared().profileInfo.value(QStringLiteral("gender")));
            m_genderRow->setRightTile(gender == QLatin1String("1") ? kMale : kFemale);
            // The session is saved before the real-name screen is pushed; if that gives false, the
            // user stays on this form with an alert.
            const bool signedIn = saveSignInSession(data, ProfileStep::Set);
            m_pickerHost->close();
            if (!signedIn) {
                // a reply no one can sign in with
                ui::form::alert(core::kNetworkErrorText, nullptr);
                return;
            }
            if (!navigationController()) {
                return;
            }
            auto* realName = new RealNameViewController;
            realName->setTitle(QStringLiteral("实名认证"));
            ui::ScreenPush::push(this, realName);
        },
        kLostText,
        [this](const core::RequestFailure& failure) {
            m_pickerHost->close();
            // Only a lost answer leads away from the form. After other failures it stays open with
            // its entries.
            if (failure.kind == core::RequestFailure::Kind::Unknown) {
                backToSignIn();
            }
        });
}

// Under the lost alert: the sign-in screen, whose new code signs the number in if the account
// was made, or brings this form again if not.
void WeChatInfoViewController::backToSignIn() {
    // Sent before the pop, while this screen is still on the stack.
    Q_EMIT codeSpent();
    if (navigationController()) {
        navigationController()->popViewController(true);  // deleted later, by the stack
    }
}

void WeChatInfoViewController::openQuickRegister() {
    auto* form = new RegeditViewController;
    // Number and code are set before the push, so the form has them when it loads.
    form->setPhoneNum(m_phoneNumberStr);
    form->setCode(m_codeNumberStr);
    form->setTitle(QStringLiteral("快速注册"));
    ui::ScreenPush::push(this, form);
}

// Dismisses the screen, whereas backToSignIn pops it from the navigation stack.
void WeChatInfoViewController::closePage() {
    dismissViewController(true);
}

}  // namespace account
