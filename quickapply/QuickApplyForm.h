#pragma once

#include <QPointer>
#include <QString>

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;

namespace platform {
class KeyboardAccessoryBar;
class TextField;
}  // namespace platform

namespace ui {
class item;
}

namespace quickapply {

// What both quick application forms share: the amount row (in 万) and the term row, the
// keyboard bar, the right item "申请记录", the submit with its two checks, "/apply/loan" and its
// alerts. The service calls back by phone; the records screen lists what was sent.
class QuickApplyForm : public platform::ViewController, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static const QString kNoAmount;
    static const QString kNoTerm;
    static const QString kSent;
    // The alert of an application that went out and got no readable answer: it may have been
    // made, so it points to the records rather than inviting a retry.
    static const QString kUnknown;
    static constexpr int kRowHeight = 50;

    explicit QuickApplyForm(QWidget* parent = nullptr);
    ~QuickApplyForm() override;

    platform::TextField* amountField() const { return moneyNum; }
    platform::TextField* termField() const { return dateNum; }
    QPushButton* submitButton() const { return getbtn; }
    // "1" while the success alert is up, "0" after any other alert.
    QString type() const { return m_type; }

    // The submit: both checks, then "/apply/loan".
    void open();
    // "申请记录".
    void editAction();
    void resignKeyboard();

    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    // Rows above the amount (the product's title), in points.
    virtual int headerHeight() const { return 0; }
    virtual void layoutHeader(int width) { Q_UNUSED(width); }
    // What "/apply/loan" carries for the amount (in 万, as typed or accepted), the term and the
    // product.
    virtual QString amountText() const;
    virtual QString termText() const;
    virtual QString productNum() const { return QString(); }
    // The general form pushes the records without animation.
    virtual bool animatesRecords() const { return false; }
    // Everything the screen forgets each time it comes back, unless the last answer was lost.
    virtual void clearFields();

    platform::TextField* moneyNum = nullptr;
    platform::TextField* dateNum = nullptr;
    QPushButton* getbtn = nullptr;
    ui::item* moneyRow = nullptr;
    ui::item* dateRow = nullptr;
    platform::KeyboardAccessoryBar* m_keyboardBar = nullptr;

private:
    void layoutViews();
    void showAlert(const QString& title, const QString& message);

    ui::FormRequest m_send;
    QString m_type = QStringLiteral("0");
    QPointer<platform::AlertView> m_alert;
};

}  // namespace quickapply
