#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace wallet {

class YLPasswordTextFiled;

// The pop-up that takes the six-digit payment password before a money operation: "请输入支付
// 密码", the six cells, "取消" (index 0) and "确定" (index 1, enabled once six digits were
// typed). It checks nothing itself: a tap reports the button and the typed digits
// (buttonClicked), then the pop-up closes; it answers once. It sits over a dimmed window that
// takes every touch. From the keyboard, as an alert: Return (or Enter) presses "确定" once the six
// digits are in ("取消" when that has the focus) and is refused with the field's hint before;
// Escape presses "取消".
class LMPopInputPasswordView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 200;
    static constexpr int kFadeMs = 350;

    LMPopInputPasswordView();
    ~LMPopInputPasswordView() override;

    // Puts the dimmed overlay and the pop-up on the key window, 100 points above its middle;
    // the field takes the keyboard once the fade-in ends. The window owns both.
    void pop();
    // Takes both off the window (nothing happens when they are gone already).
    void dismiss();
    // Answers "取消" and closes, as a tap on it does.
    void cancel();

    YLPasswordTextFiled* textFiled() const { return m_textFiled; }
    QPushButton* ensureButton() const { return m_ensureButton; }

Q_SIGNALS:
    // index: 0 "取消", 1 "确定"; text: the digits as typed, in plain.
    void buttonClicked(int index, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void textFiledEdingChanged();
    void buttonClickedAction(int index);

    QLabel* m_titleLabel;
    YLPasswordTextFiled* m_textFiled;
    QPushButton* m_cancelButton;
    QPushButton* m_ensureButton;
    QPointer<QWidget> m_overlayView;
    QPointer<QObject> m_askedBy;
    bool m_answered = false;

    friend void askPayPassword(QObject*, std::function<void(const QString&)>);
    friend void cancelPayPasswords(QObject*);
};

// Opens a pop-up whose "确定" hands the six digits to done; "取消", or "确定" with fewer than six
// digits, does nothing more. The pop-up closes itself after every tap. A screen out of sight
// (another pushed or presented over it) gets none: its action would go out from under the
// screen a person sees.
void askPayPassword(QObject* context, std::function<void(const QString& digits)> done);
// Closes as "取消" the pop-ups context asked for that are still up. A screen calls it as it goes
// out of sight, so no key meant for the screen that covers it confirms one.
void cancelPayPasswords(QObject* context);

}  // namespace wallet
