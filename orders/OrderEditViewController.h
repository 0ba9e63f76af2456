#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/LoanInput.h"
#include "platform/ViewController.h"
#include "ui/Form.h"
#include "ui/FormRequest.h"
#include "ui/PickerSheetHost.h"
#include "ui/WindowLoading.h"
#include "ui/ZHPickViewDelegate.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace platform {
class KeyboardAccessoryBar;
class TextField;
}  // namespace platform

namespace ui {
class PhotoSection;
class PhotoSlotUpload;
class ProductHeader;
}  // namespace ui

namespace orders {

// "编辑订单": an order's amount, term and rates within its product's limits, and its photos (the
// product's groups filled with the order's photos). A change asks for the new lowest rates
// ("/product/calcrebate"); the confirmation checks that every group holds a photo, uploads the
// photos added here, sends "/order2/edit" with the photo addresses in slot order, loads the
// changed order and shows it in a new detail (or, when it cannot be read, says the edit was
// saved and goes back to the detail under it, which reads the order as it appears). With the edit's
// answer lost the network text stands (a second edit sets the same values), the form keeps what was
// typed and the order is read again: the details under the form show it as the service holds it.
class OrderEditViewController : public platform::ViewController, public ui::ZHPickViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("CancleOrderView");
    static inline const QString kCalcPath = QStringLiteral("/product/calcrebate");
    static inline const QString kEditPath = QStringLiteral("/order2/edit");
    static inline const QString kDetailPath = QStringLiteral("/order2/detail");
    // The edit was made but the order could not be read after it.
    static inline const QString kSavedUnreadText =
        QStringLiteral("修改成功。未能查到最新状态，请稍后在订单详情查看。");

    explicit OrderEditViewController(QWidget* parent = nullptr);
    ~OrderEditViewController() override;

    void setProductInfo(const QJsonObject& productInfo) { m_productInfo = productInfo; }
    void setOrderInfo(const QJsonObject& orderInfo) { m_orderInfo = orderInfo; }
    const QJsonObject& productInfo() const { return m_productInfo; }
    const QJsonObject& orderInfo() const { return m_orderInfo; }

    // What the edit sends.
    QString iMoney() const { return m_iMoney; }
    QString iTime() const { return m_iTime; }
    QString iCp() const { return m_iCp; }
    QString iScp() const { return m_iScp; }
    QStringList timeArr() const { return m_timeArr; }
    bool isPick() const { return m_picker.isOpen(); }
    ui::PickerSheetHost& picker() { return m_picker; }

    platform::TextField* moneyD = nullptr;
    platform::TextField* timeD = nullptr;
    platform::TextField* cpD = nullptr;
    platform::TextField* serviceD = nullptr;
    QPushButton* comfirBtn = nullptr;
    ui::PhotoSection* photoSection() const { return m_section; }
    ui::ProductHeader* header() const { return m_header; }
    QScrollArea* scrollView() const { return m_scrollView; }

    // The confirmation.
    void comfir();
    // "取消": back to the detail, every change dropped.
    void backAction();
    // The keyboard bar's "完成".
    void resignKeyboard();
    // A tap on the term field.
    void Actiondo();
    void closePick();
    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The form above, the confirm button on the view's bottom edge, for the view's size.
    void layOutFrame();
    void buildFields(int w);
    void setStartingValues();
    void layOutFields(int w);
    void fieldEnded(QLineEdit* field);
    void moneyEnded();
    void rateEnded(QLineEdit* field);
    void getQuanData();
    void calculated(const QJsonObject& data);
    void editOrder(const QVariantMap& params);
    // The edit was answered: the order is read and shown; a failed read leaves the form all the
    // same, the screens under it reading the order when they show.
    void readSaved();
    void showEdited(const QJsonObject& order);
    void savedUnread();
    // After a lost answer: the order again into the details on the stack; done once read.
    void readEdited(const ui::FormRequest::ReadDone& done);

    QJsonObject m_productInfo;
    QJsonObject m_orderInfo;
    double m_minrange = 0;
    double m_maxrange = 0;
    QString m_iMoney;
    QString m_iTime;
    QString m_iCp;
    QString m_iScp;
    double m_minCP = 0;
    double m_minSCP = 0;
    QString m_loantype;
    core::loaninput::TermRange m_termRange;
    QStringList m_timeArr;

    QScrollArea* m_scrollView = nullptr;
    QWidget* m_content = nullptr;
    ui::ProductHeader* m_header = nullptr;
    QWidget* m_productbg = nullptr;
    QLabel* moneyT = nullptr;
    QLabel* timeT = nullptr;
    QLabel* cpT = nullptr;
    QLabel* serviceT = nullptr;
    QWidget* m_termTap = nullptr;
    platform::KeyboardAccessoryBar* m_keyboardBar = nullptr;
    QPointer<QLineEdit> m_editing;
    ui::form::FreshEntry m_amountEntry;
    ui::PhotoSection* m_section = nullptr;
    ui::PhotoSlotUpload* m_upload = nullptr;
    ui::WindowLoading m_loading;
    ui::FormRequest m_calc;
    ui::FormRequest m_edit;
    ui::FormRequest m_detail;
    ui::PickerSheetHost m_picker;
};

}  // namespace orders
