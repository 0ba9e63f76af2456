#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "core/LoanInput.h"
#include "platform/ViewController.h"
#include "ui/Form.h"
#include "ui/FormRequest.h"
#include "ui/PickerSheetHost.h"
#include "ui/ZHPickViewDelegate.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace platform {
class KeyScope;
class KeyboardAccessoryBar;
class PlainLabel;
class TextField;
}  // namespace platform

namespace ui {
class PlainWebView;
class ProductHeader;
class ShareSheet;
}  // namespace ui

namespace products {

// A loan product's detail: its header, the commission for the amount, term and rates the
// consultant enters (worked out by the service) with its breakdown in a drop-down panel, and the
// description page. From here the product is shared to WeChat, discussed with customer service
// and applied for. The opener fetches the record and hands it over with setProductInfo.
class ProductInfoViewController : public platform::ViewController, public ui::ZHPickViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("ProductInfoView");
    static constexpr int kCalculatorHeight = 185;
    static constexpr int kCalculatorHeightWithoutRates = 145;
    static constexpr int kStartHeight = 616;
    static constexpr int kTermTapTag = 666;
    static constexpr int kPanelTitleTag = 1000;
    static constexpr int kPanelValueTag = 2000;

    explicit ProductInfoViewController(QWidget* parent = nullptr);
    ~ProductInfoViewController() override;

    // The product record; before the screen loads.
    void setProductInfo(const QJsonObject& info);
    QJsonObject productInfo() const { return m_productInfo; }

    // The kept values, as a calculation and the application send them.
    QString i_money() const { return m_iMoney; }
    QString i_time() const { return m_iTime; }
    QString i_cp() const { return m_iCp; }
    QString i_scp() const { return m_iScp; }
    double minrange() const { return m_minrange; }
    double maxrange() const { return m_maxrange; }
    double minCP() const { return m_minCP; }
    double minSCP() const { return m_minSCP; }
    QStringList timeArr() const { return m_timeArr; }
    bool isShowPanel() const { return m_isShowPanel; }
    bool isPick() const { return m_picker.isOpen(); }
    ui::PickerSheetHost& picker() { return m_picker; }
    ui::ShareSheet* shareSheet() const { return m_share; }
    ui::PlainWebView* webView() const { return m_webView; }
    QWidget* contentView() const { return m_content; }
    // The panel's labels of row i (title and value); null past the rows.
    platform::PlainLabel* panelLabel(int tag) const;

    // Actions.
    void yongjinInfo();
    void buyProduct();
    void askButtonAction();
    void shareClick();
    void Actiondo();
    void closePick();
    void resignKeyboard();

    // Field ends (the fields' delegate).
    void moneyEnded();
    void rateEnded(QLineEdit* field);

    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override;

    // Outlets.
    QScrollArea* scrollView = nullptr;
    ui::ProductHeader* titlebg = nullptr;
    platform::PlainLabel* yongjin = nullptr;
    QLabel* downA = nullptr;
    QPushButton* yongjinButton = nullptr;
    QWidget* yongjinPanel = nullptr;
    QWidget* productinfobg = nullptr;
    platform::PlainLabel* moneyT = nullptr;
    platform::TextField* moneyD = nullptr;
    platform::PlainLabel* timeT = nullptr;
    platform::TextField* timeD = nullptr;
    platform::PlainLabel* cpT = nullptr;
    platform::TextField* cpD = nullptr;
    platform::PlainLabel* serviceT = nullptr;
    platform::TextField* serviceD = nullptr;
    QWidget* downLine = nullptr;
    QWidget* downView = nullptr;
    QPushButton* askButton = nullptr;
    QPushButton* comfirBtn = nullptr;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(int w);
    void buildPanel(int w);
    void buildCalculator(int w);
    void buildDescription(int w);
    void setStartingValues();
    void layOutCalculator(int w);
    void setContentHeight(int height);
    // followUp: sent because a reply raised a rate (it sends no further one).
    void calculate(bool followUp = false);
    void calculated(const QJsonObject& data);
    // What the commission shown was worked out for: the kept values and the fields' texts.
    struct Calculated {
        QString money, time, cp, scp;
        QString moneyText, timeText, cpText, scpText;
    };
    void keepCalculated();
    void restoreCalculated();
    void fieldBegan(QLineEdit* field);
    void fieldEnded(QLineEdit* field);
    void setPanelOpen(bool open);
    // What the open breakdown lies over reads offscreen to a screen reader.
    void setCalculatorCovered(bool covered);
    void setPanelShade(qreal alpha);

    QJsonObject m_productInfo;
    double m_minrange = 0;
    double m_maxrange = 0;
    QString m_iMoney;
    QString m_iTime;
    QString m_iCp;
    QString m_iScp;
    double m_minCP = 0;
    double m_minSCP = 0;
    QString m_unit;
    core::loaninput::TermRange m_termRange;
    QStringList m_timeArr;
    bool m_isShowPanel = false;
    bool m_panelMoving = false;
    QPointer<platform::KeyScope> m_panelKeys;  // while the breakdown is open
    static constexpr int kPanelMoveMs = 250;
    static constexpr int kKeyboardScrollLimit = 80;
    static constexpr int kBarHeight = 64;
    bool m_recalculating = false;  // a calculation sent because a reply raised a rate
    Calculated m_calculated;
    QPointer<QLineEdit> m_editing;
    ui::form::FreshEntry m_amountEntry;

    QWidget* m_content = nullptr;
    QWidget* m_panelGroup = nullptr;
    QList<QWidget*> m_panelRows;
    QWidget* m_termTap = nullptr;
    platform::KeyboardAccessoryBar* m_keyboardBar = nullptr;
    ui::PlainWebView* m_webView = nullptr;
    ui::ShareSheet* m_share = nullptr;
    ui::FormRequest m_calc;
    ui::PickerSheetHost m_picker;
};

}  // namespace products
