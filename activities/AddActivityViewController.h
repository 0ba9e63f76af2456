#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "ui/PickerSheetHost.h"
#include "ui/ZHPickViewDelegate.h"

class QPushButton;
class QScrollArea;

namespace platform {
class KeyboardAccessoryBar;
class NavigationController;
class PlainLabel;
class TextField;
class TextView;
}  // namespace platform

namespace activities {

class ActivityViewController;

// "发起": the form that proposes an activity: type, title (15 characters), time (a day ahead at
// the earliest), city, place, people limit, fee type with its amount for "AA制", and the
// description (300 characters). The checks run in the form's order; "/activity/create" sends
// the nine values; the service reviews the activity before it is listed. The form empties
// itself when it is left, except after a publication whose answer was lost (until a publication
// is answered), and after a publication.
class AddActivityViewController : public platform::ViewController, public ui::ZHPickViewDelegate {
    Q_OBJECT
public:
    static constexpr int kTitleLimit = 15;
    static constexpr int kContentLimit = 300;
    static constexpr int kContentHeight = 670;
    static inline const QString kChoose = QStringLiteral("请选择");
    // What 人数上限 says when it refuses a key (a 0 before any other digit).
    static inline const QString kPeopleHint = QStringLiteral("人数上限至少为1人");
    enum Row { TypeRow = 11, TimeRow = 13, CityRow = 14, FeeRow = 17 };

    explicit AddActivityViewController(QWidget* parent = nullptr);
    ~AddActivityViewController() override;

    QPointer<platform::NavigationController> parentnavigationController;
    QPointer<ActivityViewController> findViewController;

    void publishBtn();
    // Opens the picker of row tag + 100 (111, 113, 114, 117); a second tap closes it.
    void Actiondo(int tag);
    void closePick();
    void resignKeyboard();
    // The page is left (the hall moved on): pickers close, the form empties unless the last
    // publication's answer was lost.
    void leavePage();

    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override;

    // The stored values, as the request sends them.
    QString leixingS() const { return m_leixing; }
    QString chengshiS() const { return m_chengshi; }
    QString didianS() const { return m_didian; }
    QString renshuS() const { return m_renshu; }
    QString feiyongS() const { return m_feiyong; }
    QString jineS() const { return m_jine; }
    QString pickType() const { return m_pickType; }
    bool isPick() const { return m_picker.isOpen(); }
    ui::PickerSheetHost& picker() { return m_picker; }
    QStringList cityChoices();
    // The value label of a picker row (11, 13, 14, 17).
    platform::PlainLabel* valueLabel(int row) const { return m_values.value(row); }
    QWidget* rowView(int tag) const { return m_rows.value(tag); }

    // Outlets.
    QScrollArea* detailScrollView = nullptr;
    platform::TextField* zhuti = nullptr;
    platform::TextField* didianP = nullptr;
    platform::TextField* peopleNum = nullptr;
    platform::TextField* moneyField = nullptr;
    platform::TextView* detailTextView = nullptr;
    platform::PlainLabel* detailLabel = nullptr;  // the description's placeholder
    QPushButton* confirmBtn = nullptr;

protected:
    void viewDidLoad() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // After a lost answer: the lists of "我的" again; done when "发起活动" has its first page.
    void readAgain(const ui::FormRequest::ReadDone& done);
    QWidget* pickerRow(QWidget* content, int tag, int y, const QString& caption);
    // field: a field of a kind of its own (a plain text field when null).
    platform::TextField* fieldRow(QWidget* content, const QString& name, int y,
                                  const QString& caption, const QString& placeholder,
                                  platform::TextField* field = nullptr);
    void setAmountShown(bool shown);
    void commitAmount();
    void commitPeople();
    void commitPlace();
    void contentChanged();
    void reset();
    bool check();

    QString m_leixing;
    QString m_chengshi;
    QString m_didian;
    QString m_renshu;
    QString m_feiyong;
    QString m_jine;
    QString m_pickType;
    QStringList m_cities;
    QHash<QString, QString> m_cityCodes;
    QHash<int, QWidget*> m_rows;
    QHash<int, platform::PlainLabel*> m_values;
    QWidget* m_content = nullptr;
    platform::KeyboardAccessoryBar* m_keyboardBar = nullptr;
    ui::PickerSheetHost m_picker;
    ui::FormRequest m_create;
};

}  // namespace activities
