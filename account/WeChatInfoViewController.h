#pragma once

#include <QImage>
#include <QJsonObject>
#include <QStringList>

#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "ui/WindowLoading.h"
#include "ui/ZHPickViewDelegate.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace platform {
class KeyboardAccessoryBar;
class PlainLabel;
class RemoteImageView;
class TextField;
}  // namespace platform

namespace ui {
class item;
class PhotoSource;
class PickerSheetHost;
class ZHPickView;
}  // namespace ui

namespace account {

// The new-user profile ("完善资料"): avatar, nickname, gender and an invitation code, before
// the account exists. Code mode signs up with "/user2/login" and goes on to the real-name step
// (with its answer lost, back to the sign-in screen for a new code); WeChat mode starts from the
// WeChat account and hands the profile on to the phone binding.
class WeChatInfoViewController : public platform::ViewController, public ui::ZHPickViewDelegate {
    Q_OBJECT
public:
    static constexpr int kNicknameRowTag = 12;
    static constexpr int kGenderRowTag = 13;
    static constexpr int kInviteRowTag = 14;
    static constexpr int kContentHeight = 530;
    static constexpr int kAvatarSize = 80;
    // The sign-up went out and no readable answer came: the account may have been made, and the
    // code went with it.
    static inline const QString kLostText = QStringLiteral(
        "未能收到注册结果，您的账号可能已经注册成功。请重新获取验证码登录，已注册时会直接登录。");

    explicit WeChatInfoViewController(QWidget* parent = nullptr);
    ~WeChatInfoViewController() override;

    bool weChatLogin() const { return m_weChatLogin; }
    void setWeChatLogin(bool weChatLogin) { m_weChatLogin = weChatLogin; }
    QString phoneNumberStr() const { return m_phoneNumberStr; }
    void setPhoneNumberStr(const QString& phone) { m_phoneNumberStr = phone; }
    QString codeNumberStr() const { return m_codeNumberStr; }
    void setCodeNumberStr(const QString& code) { m_codeNumberStr = code; }
    QJsonObject thridPaltfromUserInfo() const { return m_thridPaltfromUserInfo; }
    void setThridPaltfromUserInfo(const QJsonObject& info) { m_thridPaltfromUserInfo = info; }

    // The nickname as the form shows it: without the characters the service does not take.
    static QString strippedNickname(const QString& nickname);

    // Actions.
    void showInfo(const QJsonObject& info);
    void Actiondo(int tag);
    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void closePick();
    void selectimg();
    void uploadImg(const QImage& image);
    void next();
    void postUserInfo();
    void closePage();
    // Code sign-up only: the shorter sign-up form with this screen's number and code.
    void openQuickRegister();
    void resignKeyboard();

    // State, for tests.
    QString nickNameString() const { return m_nickNameString; }
    QString sexString() const { return m_sexString; }
    QString sexKind() const { return m_sexKind; }
    QString imageString() const { return m_imageString; }
    bool isPick() const;

Q_SIGNALS:
    // The code this form was given went with a sign-up whose answer was lost: the sign-in screen
    // asks for a new one.
    void codeSpent();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    ui::item* makeRow(int tag, const QString& name, const QString& title, bool arrow, int y);
    void showAvatar();
    void placeCameraImage();
    void didPickPhoto(const QImage& photo);
    void nicknameEdited(const QString& text);
    void moveForKeyboard(bool up);
    void backToSignIn();

    QScrollArea* scroll = nullptr;
    QWidget* m_content = nullptr;
    platform::RemoteImageView* showingImage = nullptr;
    QWidget* m_avatarRing = nullptr;
    QLabel* cameraImage = nullptr;
    platform::TextField* nickNameField = nullptr;
    platform::TextField* inviteCodeField = nullptr;
    platform::PlainLabel* sexLabel = nullptr;
    QPushButton* nextStep = nullptr;
    QPushButton* quickRegister = nullptr;
    ui::item* m_nicknameRow = nullptr;
    ui::item* m_genderRow = nullptr;
    ui::item* m_inviteRow = nullptr;
    platform::KeyboardAccessoryBar* m_keyboardBar = nullptr;
    ui::PickerSheetHost* m_pickerHost = nullptr;
    ui::PhotoSource* m_photoSource = nullptr;

    bool m_weChatLogin = false;
    QString m_phoneNumberStr;
    QString m_codeNumberStr;
    QJsonObject m_thridPaltfromUserInfo;

    QString m_nickNameString;
    QString m_sexString;
    QString m_sexKind;
    QString m_imageString;
    QStringList sexs;
    QJsonObject nd;
    QString m_lastNickname;  // the field's text before the user's latest edit
    int m_uploadSerial = 0;
    ui::WindowLoading loading;  // the avatar's upload
    ui::FormRequest m_signUp;
};

}  // namespace account
