/*
 * Holds a line edit's text to what a regular expression can still accept. Each edit reaches
 * checkEdit, which keeps the new text or puts the last accepted one back. That text and its caret
 * are shared state, refreshed by the handlers connected in the constructor, so a text set by code
 * is also one to return to. In secure entry those handlers pin the caret to the end, while the key
 * and mouse overrides drop selecting gestures.
 */
#include "platform/PatternTextField.h"

#include <QKeyEvent>
#include <QPalette>

namespace platform {

PatternTextField::PatternTextField(QWidget* parent) : TextField(parent) {
    setRuleHint(QString());
    setDragEnabled(false);
    setAcceptDrops(false);
    connect(this, &QLineEdit::textEdited, this, &PatternTextField::checkEdit);
    // A text the code sets (a form emptied, a value filled in) is what a refused key returns to,
    // never the one the person typed before it.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (canComplete(now)) {
            m_accepted = now;
            m_acceptedCaret = cursorPosition();
        }
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        // Moving the caret emits this signal again, this time with the position equal to the
        // text's length, so the nested call skips this branch and records the caret.
        if (isSecureEntry() && now != text().size()) {
            // A caret the person cannot see would put the next digit among the others.
            setCursorPosition(int(text().size()));
            return;
        }
        // While a refused text is still in the field it differs from the accepted one, so its
        // caret is not recorded and the position from before the key survives.
        if (text() == m_accepted) {
            m_acceptedCaret = now;
        }
    });
}

void PatternTextField::setPattern(const QString& pattern) {
    m_pattern.setPattern(pattern);
    m_accepted = canComplete(text()) ? text() : QString();
    if (m_accepted != text()) {
        setText(m_accepted);
    }
}

bool PatternTextField::isComplete() const {
    return m_pattern.isValid() && m_pattern.match(text()).hasMatch();
}

// Empty text passes so that the field can be cleared, and an empty or invalid pattern refuses
// nothing.
bool PatternTextField::canComplete(const QString& candidate) const {
    if (candidate.isEmpty() || !m_pattern.isValid() || m_pattern.pattern().isEmpty()) {
        return true;
    }
    // With "^\\d{6}$", "123" is a partial match and "123456" a full one, while "1234567" and "12a"
    // are neither.
    const QRegularExpressionMatch match =
        m_pattern.match(candidate, 0, QRegularExpression::PartialPreferCompleteMatch);
    return match.hasMatch() || match.hasPartialMatch();
}

void PatternTextField::setSecureEntry(bool secure) {
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
    setAcceptsPaste(!secure);
    if (secure) {
        setCursorPosition(int(text().size()));
    }
    QPalette p = palette();
    const QColor ink = secure ? QColor(Qt::transparent) : QColor(Qt::black);
    p.setColor(QPalette::Text, ink);  // the caret takes the text's colour
    p.setColor(QPalette::HighlightedText, ink);
    p.setColor(QPalette::Highlight,
               secure ? QColor(Qt::transparent) : p.color(QPalette::Highlight));
    setPalette(p);
}

void PatternTextField::checkEdit() {
    if (canComplete(text())) {
        m_accepted = text();
    } else {
        // Copied first, because setText moves the caret to the end and the handlers then overwrite
        // m_acceptedCaret.
        const int caret = m_acceptedCaret;
        setText(m_accepted);
        setCursorPosition(caret);
        refuseInput(Refusal::Rule);
    }
    Q_EMIT patternEdited(text());
}

bool PatternTextField::isSecureEntry() const {
    return echoMode() == QLineEdit::Password;
}

void PatternTextField::keyPressEvent(QKeyEvent* event) {
    // Undo and redo are stopped too, since they could bring back an earlier text.
    if (isSecureEntry() &&
        (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
         event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Undo) ||
         event->matches(QKeySequence::Redo) ||
         (event->modifiers() & Qt::ShiftModifier &&
          (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right ||
           event->key() == Qt::Key_Home || event->key() == Qt::Key_End)))) {
        event->accept();
        return;
    }
    TextField::keyPressEvent(event);
}

void PatternTextField::mouseDoubleClickEvent(QMouseEvent* event) {
    if (isSecureEntry()) {
        event->accept();  // no word selection
        return;
    }
    TextField::mouseDoubleClickEvent(event);
}

void PatternTextField::mouseMoveEvent(QMouseEvent* event) {
    if (isSecureEntry()) {
        event->accept();  // no drag selection
        return;
    }
    TextField::mouseMoveEvent(event);
}

}  // namespace platform
