#pragma once

#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "ui/WindowLoading.h"
#include "ui/ZHPickViewDelegate.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace platform {
class PlainLabel;
class RoundImageView;
class TapRecognizer;
}  // namespace platform

namespace ui {
class PhotoSource;
class PickerSheetHost;
class item;
}  // namespace ui

namespace account {

// The consultant's own profile ("基本资料"): avatar, legal name, nickname, gender, birthday,
// masked mobile, the two verification states, the level and the invitation code. Each change
// is saved at once, one field per request, and mirrored into the session state.
class UserInfoViewController : public platform::ViewController,
                               public platform::AlertViewDelegate,
                               public ui::ZHPickViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kAnalyticsPage = "UserInfoView";
    static constexpr int kContentHeight = 530;

    explicit UserInfoViewController(QWidget* parent = nullptr);
    ~UserInfoViewController() override;

    // The level title of "starnum", compared as text.
    static QString levelTitle(const QString& starnum);
    // The verification state's text ("2" "待审核", "3" "审核失败", "4" "通过审核"); null for
    // others.
    static QString stateText(const QString& state);

    void showInfo(const QJsonObject& info);
    void loaduserinfo();
    // The action of the row made with tag (11 real name, 12 nickname ...).
    void Actiondo(int tag);
    void selectimg();
    void shiming();
    void closePick();
    bool isPick() const;
    QString pickType() const { return m_pickType; }

    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override;
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    ui::item* row(int tag) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    ui::item* makeRow(int tag, const QString& title, bool arrow, int y);
    // Whether a tap on the row acts: only then it takes taps, Tab and Return.
    void setRowActs(int tag, bool acts);
    void openRealName();
    void openPicker(const QString& type);
    void saveGender(const QString& value);
    void saveBirthday(const QString& date);
    void closePicker();
    void uploadImg(const QImage& image);
    void changImg(const QString& address);
    void showAvatar(const QString& address);
    void openLevelPage();

    QJsonObject nd;
    QStringList sexs;
    QString m_pickType;
    bool isRealName = false;

    QScrollArea* menuScroll = nullptr;
    QWidget* m_content = nullptr;
    platform::RoundImageView* showimg = nullptr;
    QPushButton* seleBtn = nullptr;
    platform::PlainLabel* realTxt = nullptr;
    QMap<int, ui::item*> m_rows;  // by tag

    ui::PickerSheetHost* m_pickerHost = nullptr;
    ui::PhotoSource* m_photoSource = nullptr;
    ui::WindowLoading loading;
    ui::FormRequest m_load;
    ui::FormRequest m_save;
    ui::FormRequest m_grade;
    int m_uploadSerial = 0;
};

}  // namespace account
