#include "platform/TextField.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QValidator>
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/Clock.h"
#include "platform/Editing.h"
#include "platform/FieldHint.h"
#include "platform/KeyboardAccessoryBar.h"

namespace platform {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// What the field accepts after an edit. An edit that would break it is refused whole (QLineEdit
// keeps the text it had before it), so a paste too long for the field is not cut to fit. It notes
// what it refused.
class EditRule : public QValidator {
public:
    enum Refused { None, Characters, Length };

    EditRule(bool digitsOnly, bool decimal, int lengthLimit, QObject* parent)
        : QValidator(parent),
          m_digitsOnly(digitsOnly),
          m_decimal(decimal),
          m_lengthLimit(lengthLimit) {}

    State validate(QString& input, int&) const override {
        if (!charactersFit(input)) {
            m_refused = Characters;
            return Invalid;
        }
        if (m_lengthLimit > 0 && input.size() > m_lengthLimit) {
            m_refused = Length;
            return Invalid;
        }
        return Acceptable;
    }

    bool charactersFit(const QString& input) const {
        if (m_digitsOnly && !std::all_of(input.cbegin(), input.cend(), isAsciiDigit)) {
            return false;
        }
        return !m_decimal || (input.count(QLatin1Char('.')) <= 1 &&
                              std::all_of(input.cbegin(), input.cend(), [](QChar c) {
                                  return isAsciiDigit(c) || c == QLatin1Char('.');
                              }));
    }

    // What was refused since the last call.
    Refused takeRefused() const { return std::exchange(m_refused, None); }

private:
    bool m_digitsOnly;
    bool m_decimal;
    int m_lengthLimit;
    mutable Refused m_refused = None;
};

// A key that puts characters in: printable text, no shortcut.
bool insertsText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty() || event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        return false;
    }
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

bool isCurrencySign(QChar c) {
    return c == QChar(0x00A5) || c == QChar(0xFFE5);
}

// A pasted amount or count keeps its separators only where they separate thousands, as
// "1,234.50", "12,345,678" and "1 234.50" write them: one to three digits (not led by 0), then
// groups of exactly three after single commas or single blanks (one kind in a number), before
// the point. Elsewhere a comma may be a decimal comma ("1 000,50", "0,68", "1.000,5") and a
// blank, a tab or a line break may part two numbers ("200 50", two cells of a sheet): the number
// would mean something else without it. Blanks around the number and a currency sign before an
// amount in yuan are left out. The number without its separators; none when they separate no
// thousands.
std::optional<QString> withoutThousandsSeparators(const QString& text, bool yuan) {
    QString number = text.trimmed();
    while (yuan && !number.isEmpty() && isCurrencySign(number.front())) {
        number = number.mid(1).trimmed();
    }
    const auto isSeparator = [](QChar c) { return c == QLatin1Char(',') || c.isSpace(); };
    if (std::none_of(number.cbegin(), number.cend(), isSeparator)) {
        return number;
    }
    static const QRegularExpression grouped(QStringLiteral(
        "^[1-9][0-9]{0,2}((,[0-9]{3})+|([ \\x{00A0}\\x{2009}\\x{202F}][0-9]{3})+)(\\.[0-9]*)?$"));
    if (!grouped.match(number).hasMatch()) {
        return std::nullopt;
    }
    number.removeIf(isSeparator);
    return number;
}

}  // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    setClearButtonEnabled(false);
    setFrame(false);
    // A text changed by anything but the person's key (the code, Backspace) ends a refusal.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_inputUnderway) {
            endRefusal();
            dismissHint();
        }
    });
    // A read-only field (a picker's value) shows a choice, not text to select: Tab into it, a
    // drag or a double click select nothing.
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (isReadOnly() && hasSelectedText()) {
            deselect();
        }
    });
}

TextField::~TextField() {
    // It may stand on the window, which may be deleting its overlays now.
    if (m_hint) {
        m_hint->hide();
        m_hint->deleteLater();
    }
}

bool TextField::digitsOnly() const {
    return m_keyboardType == KeyboardType::Number || m_keyboardType == KeyboardType::Phone;
}

bool TextField::checked() const {
    return validator() != nullptr || m_ownRule;
}

void TextField::setKeyboardType(KeyboardType type) {
    m_keyboardType = type;
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (type) {
        case KeyboardType::Number:
            hints = Qt::ImhDigitsOnly;
            break;
        case KeyboardType::Phone:
            hints = Qt::ImhDialableCharactersOnly | Qt::ImhDigitsOnly;
            break;
        case KeyboardType::Email:
            hints = Qt::ImhEmailCharactersOnly;
            break;
        case KeyboardType::Url:
            hints = Qt::ImhUrlCharactersOnly;
            break;
        case KeyboardType::DecimalPad:
            hints = Qt::ImhFormattedNumbersOnly;
            break;
        case KeyboardType::Default:
            break;
    }
    setInputMethodHints(hints);
    if (digitsOnly()) {
        QString digits;
        for (const QChar c : text()) {
            if (isAsciiDigit(c)) {
                digits.append(c);
            }
        }
        if (digits != text()) {
            setText(digits);
        }
    }
    updateEditRule();
}

void TextField::setLengthLimit(int limit, LongInput longInput) {
    m_lengthLimit = qMax(0, limit);
    m_longInput = longInput;
    updateEditRule();
}

void TextField::updateEditRule() {
    const QValidator* old = validator();
    if (digitsOnly() || decimal() || m_lengthLimit > 0) {
        setValidator(new EditRule(digitsOnly(), decimal(), m_lengthLimit, this));
    } else {
        setValidator(nullptr);
    }
    if (dynamic_cast<const EditRule*>(old)) {
        delete old;
    }
}

void TextField::setPlaceholder(const QString& text) {
    setPlaceholderText(text);
    if (accessibleName().isEmpty()) {
        setAccessibleName(text);
    }
}

QString TextField::hintText(Refusal why) const {
    if (why == Refusal::Length) {
        return digitsOnly() || decimal() ? QStringLiteral("最多输入%1位").arg(m_lengthLimit)
                                         : QStringLiteral("最多输入%1个字").arg(m_lengthLimit);
    }
    if (why == Refusal::Rule && !m_ruleHint.isEmpty()) {
        return m_ruleHint;
    }
    if (decimal()) {
        return QStringLiteral("只能输入数字和一个小数点");
    }
    if (digitsOnly()) {
        return QStringLiteral("只能输入数字");
    }
    return m_ruleHint.isEmpty() ? QStringLiteral("不能输入这个字符") : m_ruleHint;
}

QString TextField::shownHint() const {
    return m_hint && m_hint->isShown() ? m_hint->text() : QString();
}

void TextField::setOwnDescription(const QString& description) {
    if (m_hint) {
        m_hint->setFieldDescription(description);
    } else {
        setAccessibleDescription(description);
    }
}

void TextField::refuseInput(Refusal why) {
    m_refusedNow = true;
    m_burstEnd = Clock::nowMs() + BurstMs;
    m_burstReason = why;
    sayRefused(why);
}

void TextField::sayRefused(Refusal why) {
    if (!m_hint) {
        m_hint = new FieldHint(this);
    }
    m_hint->showText(hintText(why));
    Q_EMIT typingRefused();
}

void TextField::endRefusal() {
    m_burstEnd.reset();
}

void TextField::dismissHint() {
    if (m_hint) {
        m_hint->dismiss();
    }
}

bool TextField::applyInput(const std::function<void()>& apply) {
    const auto* rule = dynamic_cast<const EditRule*>(validator());
    if (rule) {
        rule->takeRefused();
    }
    m_refusedNow = false;
    m_inputUnderway = true;
    apply();
    m_inputUnderway = false;
    const EditRule::Refused refused = rule ? rule->takeRefused() : EditRule::None;
    if (!m_refusedNow && refused != EditRule::None) {
        refuseInput(refused == EditRule::Length ? Refusal::Length : Refusal::Characters);
    }
    return m_refusedNow;
}

void TextField::typed(const std::function<void()>& apply) {
    if (m_burstEnd && Clock::nowMs() <= *m_burstEnd) {
        // Right after a refused key: refused too ("1e9" never becomes "19").
        refuseInput(m_burstReason);
        return;
    }
    endRefusal();
    const QString before = text();
    if (!applyInput(apply) && text() != before) {
        dismissHint();
    }
}

// Separators are left out: the blanks of a code or a phone number and a phone number's dashes
// ("138 0013-8000"), the thousands separators of an amount or a count, blanks around it and "¥"
// before an amount in yuan ("¥1 234.50"); anything else, a second point, or a separator that does
// not separate thousands refuses the paste whole: "1e9", "12万", "-500", "0,68", "200 50" or "¥500"
// into a field of 万 never loses its meaning silently. A dash is a separator only in a phone
// number: elsewhere it is a sign.
bool TextField::pasteCharacters(const QString& text, QString& kept) const {
    if (!digitsOnly() && !decimal()) {
        kept = m_trimsPaste ? text.trimmed() : text;
        return true;
    }
    QString number = text;
    if (holdsQuantity()) {
        std::optional<QString> plain = withoutThousandsSeparators(text, decimal() && m_holdsYuan);
        if (!plain) {
            return false;
        }
        number = std::move(*plain);
    }
    QString existing = this->text();
    if (hasSelectedText()) {
        existing.remove(selectionStart(), selectedText().size());
    }
    bool point = !decimal() || existing.contains(QLatin1Char('.'));
    kept.clear();
    for (const QChar c : number) {
        if (isAsciiDigit(c)) {
            kept.append(c);
        } else if (c == QLatin1Char('.') && !point) {
            kept.append(c);
            point = true;
        } else if (holdsQuantity() || !(c.isSpace() || (m_keyboardType == KeyboardType::Phone &&
                                                        c == QLatin1Char('-')))) {
            return false;
        }
    }
    return true;
}

// A refused paste costs only itself: it starts no burst, so the keys typed after it count.
void TextField::pasteText(const QString& text) {
    if (isReadOnly()) {
        return;
    }
    endRefusal();
    if (!m_acceptsPaste) {
        sayRefused(Refusal::Rule);
        return;
    }
    QString kept;
    if (!pasteCharacters(text, kept)) {
        sayRefused(Refusal::Characters);
        return;
    }
    bool cut = false;
    if (m_longInput == LongInput::Cut && m_lengthLimit > 0) {
        const QString fits = fitting(kept);
        cut = fits.size() < kept.size();
        kept = fits;
    }
    if (kept.isEmpty()) {
        if (cut) {
            sayRefused(Refusal::Length);
        }
        return;
    }
    const QString before = this->text();
    if (applyInput([this, &kept] { insert(kept); })) {
        endRefusal();  // refused by the field's own rule: its hint stays, its burst does not
    } else if (cut) {
        sayRefused(Refusal::Length);  // what was left out is said, as for a key past the limit
    } else if (this->text() != before) {
        dismissHint();
    }
}

void TextField::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) && (checked() || !m_acceptsPaste)) {
        pasteText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (!insertsText(event)) {
        // Backspace, a caret move: the person's next edit. A key that changes nothing (Shift on
        // its own) leaves a refusal under way as it is.
        const QString before = text();
        const int caret = cursorPosition();
        QLineEdit::keyPressEvent(event);
        if (text() != before || cursorPosition() != caret) {
            endRefusal();
            dismissHint();
        }
        return;
    }
    typed([this, event] { QLineEdit::keyPressEvent(event); });
    event->accept();
}

void TextField::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (m_longInput == LongInput::Cut && m_lengthLimit > 0) {
        const QString kept = fitting(event->commitString());
        if (kept != event->commitString()) {
            QInputMethodEvent cut(event->preeditString(), event->attributes());
            cut.setCommitString(kept, event->replacementStart(), event->replacementLength());
            typed([this, &cut] { QLineEdit::inputMethodEvent(&cut); });
            if (!m_refusedNow) {
                sayRefused(Refusal::Length);
            }
            event->accept();
            return;
        }
    }
    typed([this, event] { QLineEdit::inputMethodEvent(event); });
    event->accept();
}

void TextField::mousePressEvent(QMouseEvent* event) {
    endRefusal();
    dismissHint();
    if (event->button() == Qt::MiddleButton && !m_acceptsPaste) {
        event->accept();  // it would place the caret where the paste goes
        return;
    }
    QLineEdit::mousePressEvent(event);
}

// The middle button pastes the selection (X11): through the rule as well. In a field that takes
// no paste it is refused whether or not the system keeps a selection.
void TextField::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton &&
        (!m_acceptsPaste || (checked() && clipboard->supportsSelection()))) {
        pasteText(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextField::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_acceptsPaste) {
        // No edit menu: what it offers (paste, and copy or select) is what the field refuses.
        if (!isReadOnly()) {
            sayRefused(Refusal::Rule);
        }
        event->accept();
        return;
    }
    if (!checked()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's paste takes the same road as the paste key. Qt names it by its own text.
    const QString title = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* paste : menu->actions()) {
        if (paste->text().startsWith(title)) {
            paste->setObjectName(QStringLiteral("edit-paste"));
            disconnect(paste, nullptr, this, nullptr);
            connect(paste, &QAction::triggered, this,
                    [this] { pasteText(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->popup(event->globalPos());
    event->accept();
}

QString TextField::fitting(const QString& text) const {
    const int room = m_lengthLimit - int(this->text().size() - selectedText().size());
    if (room <= 0) {
        return {};
    }
    int end = qMin(room, int(text.size()));
    if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate()) {
        --end;
    }
    return text.left(end);
}

KeyboardAccessoryBar* TextField::inputAccessoryView() const {
    return m_accessory;
}

void TextField::setInputAccessoryView(KeyboardAccessoryBar* bar) {
    if (m_accessory) {
        m_accessory->detach(this);
    }
    m_accessory = bar;
    if (bar) {
        bar->attach(this);
    }
}

void TextField::focusInEvent(QFocusEvent* event) {
    const bool begins = editingChange(this, event) == EditingChange::Began;
    if (begins) {
        endRefusal();
        m_beganByTab =
            event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    }
    QLineEdit::focusInEvent(event);
    if (begins) {
        editingBegan(this, [this] { finishEditing(); });
        Q_EMIT editingDidBegin();
    }
}

void TextField::focusOutEvent(QFocusEvent* event) {
    const bool ends =
        editingChange(this, event) == EditingChange::Ended && isEditingInProgress(this);
    QLineEdit::focusOutEvent(event);
    if (ends) {
        editingEnded(this);
        finishEditing();
    }
}

void TextField::finishEditing() {
    endRefusal();
    dismissHint();
    Q_EMIT editingDidEnd();
}

}  // namespace platform
