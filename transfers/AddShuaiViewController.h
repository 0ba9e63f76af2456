#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "core/ProductTypeMenu.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "ui/PickerSheetHost.h"
#include "ui/ZHPickViewDelegate.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace platform {
class KeyboardAccessoryBar;
class PlainLabel;
class Switch;
class TextField;
class TextView;
}  // namespace platform

namespace transfers {

class FindViewController;

// Publishing a customer's need as a transfer ("转单"): the business type, amount, place and the
// customer's profile from pickers, and a description of at most 140 characters. In edit mode
// ("update") only the description of one's own transfer can change.
class AddShuaiViewController : public platform::ViewController, public ui::ZHPickViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("AddShuaiView");
    static inline const QString kChoose = QStringLiteral("请选择");
    static inline const QString kDescriptionPlaceholder = QStringLiteral("请输入(不多于140字)");
    static constexpr int kDescriptionLimit = 140;
    // The publish went out and its answer was lost: it may have been published.
    static inline const QString kPublishLostText = QStringLiteral(
        "未能收到发布结果，这条转单可能已经发布。请先到我的转单查看，"
        "确认没有这条转单后再重新发布。");
    // A press while that outcome is unknown.
    static inline const QString kPublishConfirmText =
        QStringLiteral("这条转单可能已经发布，确定仍要再发布一次吗？");
    enum Picker { TypePicker, PlacePicker, AgePicker, MarriagePicker, AssetsPicker, CreditPicker };

    explicit AddShuaiViewController(QWidget* parent = nullptr);
    ~AddShuaiViewController() override;

    // "update" for edit mode, with the transfer's detail in shuaiDetailDic; set before loading.
    QString confirmStatic;
    QJsonObject shuaiDetailDic;
    // The container whose page this is; unset when pushed alone.
    QPointer<FindViewController> findViewController;

    bool isEditMode() const { return confirmStatic == QLatin1String("update"); }

    void publish();
    void Actiondo(int picker);
    void closePick();
    void resignKeyboard();
    // Empties the form (publish mode) as when it is left.
    void clearForm();

    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override;

    // The form's values.
    QString catbigk, catk, adcode, agetypeid, p_m, zc, zx, is_nm, orderid;
    bool isPick() const { return m_picker.isOpen(); }
    ui::PickerSheetHost& picker() { return m_picker; }
    const core::ProductTypeMenu& typeTree() const { return m_types; }

    platform::PlainLabel* rowLabel(int picker) const { return m_rowLabels[picker]; }
    QPushButton* rowButton(int picker) const { return m_rowButtons[picker]; }
    platform::TextField* money = nullptr;
    platform::PlainLabel* moneyLabel = nullptr;  // edit mode
    QLabel* wanMoney = nullptr;
    platform::TextField* liushui = nullptr;
    platform::Switch* isOpen = nullptr;
    platform::TextView* xiangqing = nullptr;
    QPushButton* comfirBtn = nullptr;

    // The container leaves this page.
    void pageWillDisappear();

Q_SIGNALS:
    // Edit mode: the service took the new description; the screen that opened the form keeps it.
    void edited(const QString& content);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* addRow(int top, const QString& name, const QString& title, QLabel** caption = nullptr);
    void addPickerRow(int picker, int top, const QString& name, const QString& title);
    void buildForm(int w);
    void fillForEdit();
    void getProductType();
    void sendEdit();
    void sendPublish();
    // After a publish whose outcome is not known: one's transfers are read again, and the
    // "我的" lists with them; done runs when the read has ended.
    void readPublishedAgain(const ui::FormRequest::ReadDone& done);
    // After an edit's lost answer: the transfer again, into the detail under the form.
    void readEditedAgain(const ui::FormRequest::ReadDone& done);

    QScrollArea* m_scrollView = nullptr;
    QWidget* m_content = nullptr;
    platform::KeyboardAccessoryBar* m_keyboardBar = nullptr;
    platform::PlainLabel* m_rowLabels[6] = {};
    QPushButton* m_rowButtons[6] = {};
    QString m_money;  // the turnover as typed
    int m_openPicker = -1;
    int m_restY = 0;
    core::ProductTypeMenu m_types{QString()};  // a transfer has one type: no "all" entry
    ui::PickerSheetHost m_picker;
    ui::FormRequest m_typeRequest;
    ui::FormRequest m_submit;
};

}  // namespace transfers
