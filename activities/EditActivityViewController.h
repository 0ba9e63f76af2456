#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;

namespace platform {
class KeyboardAccessoryBar;
class PlainLabel;
class TextView;
}  // namespace platform

namespace activities {

class ActivityHeader;

// The organiser's edit screen: the activity's values read-only in the head, its description to
// change and save ("/activity/modify", handed back through edited()), and the cancellation
// of the whole activity ("/activity/creatorcancle", then "acChangeBtn").
class EditActivityViewController : public platform::ViewController,
                                   public platform::AlertViewDelegate {
    Q_OBJECT
public:
    explicit EditActivityViewController(QWidget* parent = nullptr);
    ~EditActivityViewController() override;

    // The activity record; read once when the view loads.
    void setEditDetailDic(const QJsonObject& record) { m_record = record; }
    QJsonObject editDetailDic() const { return m_record; }
    // The description as the last save sent it.
    QString confirmStr() const { return m_confirmStr; }
    ActivityHeader* header() const { return m_header; }

    void confirmBtn();
    void deleteBtn();
    void textViewDidChange();
    void resignKeyboard();
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    // Outlets.
    platform::TextView* editTextview = nullptr;
    platform::PlainLabel* l = nullptr;  // the description's placeholder
    QPushButton* deleteButton = nullptr;
    QPushButton* updateBtn = nullptr;

Q_SIGNALS:
    // The service took the new description; the detail that opened the screen shows it.
    void edited(const QString& content);
    // The record read again after a lost answer or a refusal: the detail shows it.
    void recordRead(const QJsonObject& record);

protected:
    void viewDidLoad() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The activity is cancelled: back to the detail, which is told.
    void cancelled();
    // After a lost answer (or a refusal of the cancellation): the record again; done when the
    // read ended.
    void readAgain(const ui::FormRequest::ReadDone& done);

    QJsonObject m_record;
    QString m_confirmStr;
    ActivityHeader* m_header = nullptr;
    platform::KeyboardAccessoryBar* m_keyboardBar = nullptr;
    ui::FormRequest m_save;
    ui::FormRequest m_cancel;
};

}  // namespace activities
