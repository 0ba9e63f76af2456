#pragma once

#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <optional>

namespace platform {

class FieldHint;
class KeyboardAccessoryBar;

// A one-line text field with the phone's keyboard types: a number or phone keyboard accepts
// only digits, a decimal pad digits and one decimal point.
//
// A refused key costs only itself and says so. A typed character the field refuses (a letter in
// a number, a second point, one past the length limit, one a subclass's rule refuses) leaves the
// field as it showed before that key, and a hint at the field says what it takes ("只能输入数字和一
// 个小数点"). Keys typed right after it (each within BurstMs of the one before, on the platform
// clock) are refused too, so "1e9" typed into an amount leaves "1", never "19". The refusal ends
// at the next edit of the person's (Backspace, a caret move, a click) or after a pause; the hint
// goes at the next accepted edit, a click or when editing ends.
// A paste goes through the same rule, whole: the blanks of a code or a phone number (and a phone
// number's dashes, "138-0013-8000"), and the thousands commas or blanks of an amount or a count
// (with the blanks around it and, before an amount in yuan, its "¥": "¥1,234.50", "1 234.50")
// are left out of a paste into a number field; anything else in it ("¥" before an amount in 万,
// a rate or an area; a sign: "-500" is not 500; a comma or a blank that does not separate
// thousands: "1 000,50", "0,68", "200 50", a tab between two cells), or a text too long for the
// limit, refuses it whole (LongInput::Cut keeps what fits instead). A text field takes a paste as
// it is, or without the blanks and line breaks at its ends (setTrimsPaste). A refused paste costs
// only itself: the keys typed after it are the person's own. A field may take no paste at all
// (setAcceptsPaste).
// Emits editingDidBegin / editingDidEnd as its editing begins and ends (platform/Editing.h); an
// accessory bar set on it shows while it edits.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    enum class KeyboardType { Default, Number, Phone, Email, Url, DecimalPad };
    // Keys closer than this to the refused one before them belong to its burst.
    static constexpr int BurstMs = 1000;

    explicit TextField(QWidget* parent = nullptr);
    ~TextField() override;

    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);

    // What a paste or a composition longer than the room left does: refused whole, or cut to
    // its first characters that fit. A typed key past the limit is refused either way, and the
    // hint says the limit either way.
    enum class LongInput { Refuse, Cut };
    // 0: no limit. Use this rather than QLineEdit's maxLength, which cuts a paste to fit, or a
    // screen's own filter, which loses the cursor.
    void setLengthLimit(int limit, LongInput longInput = LongInput::Refuse);
    int lengthLimit() const { return m_lengthLimit; }

    void setPlaceholder(const QString& text);  // also its accessible name when it has none
    QString placeholder() const { return placeholderText(); }

    void setInputAccessoryView(KeyboardAccessoryBar* bar);
    KeyboardAccessoryBar* inputAccessoryView() const;

    bool isEditing() const { return hasFocus(); }
    // Whether the editing in progress began with Tab or Backtab (the text is then selected
    // whole), not with a click or the code.
    bool editingBeganByTab() const { return m_beganByTab; }

    // The hint shown at the field now (empty when none shows).
    QString shownHint() const;
    // The field's own accessible description; a hint that shows holds its place until it goes.
    void setOwnDescription(const QString& description);

    // The one road of a paste (the paste key, the edit menu, the middle button).
    void pasteText(const QString& text);
    // A field that takes no paste refuses every road of one with the hint (the paste key, the
    // middle button) and shows no edit menu.
    void setAcceptsPaste(bool accepts) { m_acceptsPaste = accepts; }
    bool acceptsPaste() const { return m_acceptsPaste; }
    // A number field that holds a count (people, months), not the digits of a code or a phone
    // number: a paste keeps its separators only between thousands, as an amount's.
    void setHoldsCount(bool count) { m_holdsCount = count; }
    // A decimal field that holds an amount in yuan: a paste may start with "¥" / "￥", which is
    // left out. Any other decimal field refuses it: "¥500,000" in a field of 万 would be 50 亿元.
    void setHoldsYuan(bool yuan) { m_holdsYuan = yuan; }
    // A text field of one number written with blanks (a card number): a paste is taken as a copied
    // line, the blanks, tabs and line breaks at its ends left out before the field's rule.
    void setTrimsPaste(bool trims) { m_trimsPaste = trims; }
    // A key the field cannot act on now (Return before it is complete) is refused and says so,
    // as a refused paste: the keys after it are the person's own.
    void refuseKey() { sayRefused(Refusal::Rule); }

Q_SIGNALS:
    void editingDidBegin();
    void editingDidEnd();
    // A typed key or a paste was refused; the field holds what it had before it.
    void typingRefused();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Why input was refused, for the hint's text.
    enum class Refusal { Characters, Length, Rule };
    // Refuses the key or paste under way (a subclass's own rule, after it has put the text back):
    // the hint shows and, after a key, the keys right after it are refused too.
    void refuseInput(Refusal why);
    // The subclass checks edits by a rule of its own; text says what the field takes, for the
    // hint of a refusal of that rule (the kind's text when empty).
    void setRuleHint(const QString& text) {
        m_ownRule = true;
        m_ruleHint = text;
    }
    // The person's typing or paste is being put in now.
    bool isInputUnderway() const { return m_inputUnderway; }

private:
    bool digitsOnly() const;
    bool decimal() const { return m_keyboardType == KeyboardType::DecimalPad; }
    // An amount or a count, whose pasted blanks and commas may only separate thousands.
    bool holdsQuantity() const {
        return decimal() || (m_holdsCount && m_keyboardType == KeyboardType::Number);
    }
    bool checked() const;
    // The paste without its separators; false when it holds anything else.
    bool pasteCharacters(const QString& text, QString& kept) const;
    // The first characters of text that fit over the selection (never half a character).
    QString fitting(const QString& text) const;
    void updateEditRule();
    // Puts in a key or a commit of the person's through the rule.
    void typed(const std::function<void()>& apply);
    // Runs apply as the person's input; the refusal it met, if any.
    bool applyInput(const std::function<void()>& apply);
    QString hintText(Refusal why) const;
    // The hint and the signal of a refusal, without the burst.
    void sayRefused(Refusal why);
    void endRefusal();
    void dismissHint();
    void finishEditing();

    KeyboardType m_keyboardType = KeyboardType::Default;
    int m_lengthLimit = 0;
    LongInput m_longInput = LongInput::Refuse;
    QPointer<KeyboardAccessoryBar> m_accessory;
    bool m_acceptsPaste = true;
    bool m_holdsCount = false;
    bool m_beganByTab = false;
    bool m_holdsYuan = false;
    bool m_trimsPaste = false;
    bool m_ownRule = false;
    QString m_ruleHint;
    QPointer<FieldHint> m_hint;
    bool m_inputUnderway = false;
    bool m_refusedNow = false;
    // The refused burst under way: keys until this time on the platform clock are refused.
    std::optional<qint64> m_burstEnd;
    Refusal m_burstReason = Refusal::Characters;
};

}  // namespace platform
