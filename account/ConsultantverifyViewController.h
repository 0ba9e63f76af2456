#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "ui/WindowLoading.h"
#include "ui/ZHPickViewDelegate.h"

class QPushButton;
class QScrollArea;

namespace ui {
class PhotoSlot;
class PhotoSlotUpload;
class PickerSheetHost;
class item;
}  // namespace ui

namespace account {

// The application for verification as a financial consultant ("金融顾问认证"): the kind of
// institution, the city, the start of the career and one or two camera photos of a card. Each
// opening starts an empty application; the photos are uploaded together and their addresses
// sent in slot order with "/userbase/consultantverify". The service's review then sets the
// profile's "consultantstatus".
class ConsultantverifyViewController : public platform::ViewController,
                                       public platform::AlertViewDelegate,
                                       public ui::ZHPickViewDelegate {
    Q_OBJECT
public:
    static constexpr int kSuccessAlertTag = 1;
    // The user default an institution typed in the one-field editor comes back in.
    static const QString kCompanyDefault;  // "consultantverify_company"
    static const QStringList& institutionKinds();
    // The application went out and no answer came: it may have been filed.
    static inline const QString kLostText = QStringLiteral(
        "未能收到顾问认证结果，顾问认证可能已经提交。请先到我的认证查看金融顾问认证状态，"
        "确认未提交后再重新提交。");

    explicit ConsultantverifyViewController(QWidget* parent = nullptr);
    ~ConsultantverifyViewController() override;

    void Actiondo(QWidget* view);
    void closePick();
    void comfirInfo();
    void backPage();
    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override;
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    bool isPick() const;
    QString pickTypeString() const { return m_pickTypeString; }
    QString adcode() const { return m_adcode; }
    bool isCard() const;
    bool isMP() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void openPicker(ui::ZHPickView* picker);
    void uploadVerify(const QVariantMap& photos);
    void showState(const QString& status);

    QScrollArea* scroll = nullptr;
    ui::item* jigou = nullptr;
    ui::item* city = nullptr;
    ui::item* time = nullptr;
    ui::PhotoSlot* cardBtn = nullptr;
    ui::PhotoSlot* mingpianBtn = nullptr;
    QPushButton* comfirBtn = nullptr;

    ui::PickerSheetHost* m_pickerHost = nullptr;
    ui::PhotoSlotUpload* m_upload = nullptr;
    QString m_pickTypeString;
    QString m_company;
    QString m_adcode;
    bool m_alertTyep = false;
    ui::WindowLoading m_loading;
    ui::FormRequest m_submit;
};

}  // namespace account
