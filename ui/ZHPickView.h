#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "platform/DatePicker.h"

class QToolButton;

namespace platform {
class PickerWheel;
}

namespace ui {

class ZHPickViewDelegate;

// The bottom sheet every form chooses a value with: a toolbar with "　取消" and "确定　" over
// wheels or a date picker. A screen creates one per choice, shows it over the key window and
// removes it again; the choice comes back through ZHPickViewDelegate.
//
// Forms: a list of strings (the chosen string), a list of lists (the chosen titles of all wheels
// joined without separator), a two-level cascade of one-key objects whose entries read
// "name##code" (the two chosen entries joined with "##"), or a date ("yyyy-MM-dd HH:mm", a
// 24-hour time). Empty lists, empty inner lists and regions without entries give empty wheels
// and empty titles, never a crash.
//
// Under a keyboard it takes the focus when it opens, on its first wheel: Up and Down (and a
// mouse wheel's step) move the wheel a row, Left and Right go to the next wheel, Tab reaches
// "　取消" and "确定　", Return confirms what the band shows (or presses the focused toolbar
// button), Escape cancels.
class ZHPickView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kToolbarHeight = 45;
    static constexpr int kNavigationLift = 50;
    static constexpr int kAnimationMs = 300;
    static inline const QString kAllRegions = QStringLiteral("全部区域## ");

    // A cascade over the resource table plistName (":/data/<plistName>.json"); with
    // isShowAllLocation a "全部区域" entry heads both levels. isShowNowLocation changes nothing.
    static ZHPickView* initPickviewWithPlistName(const QString& plistName, bool isHaveNavControler,
                                                 bool isShowNowLocation, bool isShowAllLocation);
    // A sheet over the list: strings, lists, or one-key objects of entry lists (a cascade).
    // Numbers show as their decimal text.
    static ZHPickView* initPickviewWithArray(const QJsonArray& array, bool isHaveNavControler);
    static ZHPickView* initPickviewWithArray(const QStringList& strings, bool isHaveNavControler);
    // A wheel of strings whose rows are views of rowHeight (an image and a label, say); the
    // chosen string is the result as above. The wheel's hooks (pickerView()) tell the screen
    // which row comes to the middle.
    static ZHPickView* initPickviewWithRowViews(const QStringList& strings, int rowHeight,
                                                std::function<QWidget*(int row)> make,
                                                bool isHaveNavControler);
    // A date sheet; an invalid date starts at now, an invalid rang sets no earliest date.
    static ZHPickView* initDatePickWithDate(const QDateTime& date,
                                            platform::DatePicker::Mode datePickerMode,
                                            bool isHaveNavControler, const QDateTime& rang);

    ~ZHPickView() override;

    void setDelegate(ZHPickViewDelegate* delegate);
    ZHPickViewDelegate* delegate() const;

    // Slides the sheet up from below the key window's bottom edge.
    void show();
    // Tells the delegate toobarBackBtnHaveClick, slides the sheet down and deletes it.
    void remove();

    // What a screen reader calls each wheel, in order (a cascade names its own: "省份" and "城市"
    // for places, "大类" and "小类" for any other).
    void setWheelNames(const QStringList& names);

    void setPickViewColer(const QColor& color);
    void setTintColor(const QColor& color);
    // Other titles for "　取消" and "确定　" (the bank picker's "　　取消", "确定　　"), in
    // colour when one is given (else black).
    void setToolbarTitles(const QString& cancel, const QString& done,
                          const QColor& colour = QColor());

    QString resultString() const { return m_resultString; }
    QString state() const { return m_state; }
    QString city() const { return m_city; }
    int pickeviewHeight() const { return m_pickeviewHeight; }
    bool isLevelString() const { return m_isLevelString; }
    bool isLevelArray() const { return m_isLevelArray; }
    bool isLevelDic() const { return m_isLevelDic; }

    QWidget* toolbar() const { return m_toolbar; }
    platform::PickerWheel* pickerView() const { return m_pickerView; }
    platform::DatePicker* datePicker() const { return m_datePicker; }
    QToolButton* cancelButton() const { return m_cancelButton; }
    QToolButton* doneButton() const { return m_doneButton; }

    // The text a wheel shows for an entry: the part before the first "##".
    static QString displayTitle(const QString& entry);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit ZHPickView(bool isHaveNavControler);
    void buildToolbar();
    void setUpList(const QJsonArray& array);
    void setUpDate(const QDateTime& date, platform::DatePicker::Mode mode, const QDateTime& rang);
    void placeSheet();

    QStringList rowsForWheel(int component) const;
    QStringList cascadeEntries(int region) const;
    void wheelTurned(int row, int component);
    void doneTapped();

    QPointer<QObject> m_delegateGuard;
    ZHPickViewDelegate* m_delegate = nullptr;
    bool m_delegateIsObject = false;

    bool m_isHaveNavControler = false;
    QString m_plistName;
    bool m_isShowNowLocation = false;
    bool m_isShowAllLocation = false;
    QJsonArray m_plistArray;
    bool m_isLevelString = false;
    bool m_isLevelArray = false;
    bool m_isLevelDic = false;
    QList<QStringList> m_dicKeyArray;
    QString m_state;
    QString m_city;
    QString m_resultString;
    int m_pickeviewHeight = 0;
    bool m_removing = false;

    QWidget* m_toolbar = nullptr;
    QToolButton* m_cancelButton = nullptr;
    QToolButton* m_doneButton = nullptr;
    platform::PickerWheel* m_pickerView = nullptr;
    platform::DatePicker* m_datePicker = nullptr;
};

}  // namespace ui
