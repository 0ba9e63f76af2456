/*
 * Keeps a plain-text editor within a length limit and signals when its editing begins and ends. A
 * text change leads to enforceLimit, which either records the text as accepted or puts a permitted
 * text back and shows the hint. While an input method has preedit text the check waits, and it
 * runs again once the preedit is gone. The focus handlers ask the editing helpers whether a focus
 * change counts as a begin or an end before they emit.
 */
#include "platform/TextView.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QTextCursor>

#include "platform/Editing.h"
#include "platform/FieldHint.h"

namespace platform {

TextView::TextView(QWidget* parent) : QPlainTextEdit(parent) {
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
    setPlaceholderColor(QColor(0x8E, 0x8E, 0x93));  // the phone's system grey
    // Pasted rich text arrives as plain text: this view never holds formatting.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { enforceLimit(); });
}

TextView::~TextView() {
    // It may stand on the window, which may be deleting its overlays now.
    if (m_hint) {
        m_hint->hide();
        m_hint->deleteLater();
    }
}

void TextView::setLengthLimit(int limit) {
    m_lengthLimit = qMax(0, limit);
    // Forgetting the accepted text sends an overlong text down the cutting branch. With 10
    // characters accepted and a new limit of 5, enforceLimit would otherwise take the view as full
    // and keep all 10.
    m_accepted.clear();
    enforceLimit();
}

void TextView::inputMethodEvent(QInputMethodEvent* event) {
    // Set before the base call, which can change the text and so run enforceLimit while the
    // composition is pending.
    m_composing = !event->preeditString().isEmpty();
    QPlainTextEdit::inputMethodEvent(event);
    if (!m_composing) {
        enforceLimit();
    }
}

void TextView::enforceLimit() {
    if (m_enforcing) {
        return;
    }
    const QString text = toPlainText();
    if (m_lengthLimit <= 0 || m_composing || text.size() <= m_lengthLimit) {
        if (!m_composing) {
            // After a refused commit, inputMethodEvent calls this a second time with the text
            // already put back. It equals m_accepted then, so the hint just shown stays.
            if (text != m_accepted) {
                dismissHint();
            }
            m_accepted = text;
        }
        return;
    }
    // setPlainText emits textChanged; the flag turns that nested call away, so m_accepted is set
    // by hand below.
    m_enforcing = true;
    QString kept;
    int cursorAt = 0;
    if (m_accepted.size() >= m_lengthLimit && m_accepted.size() <= text.size()) {
        // The view was full: the edit that made it longer does not happen.
        kept = m_accepted;
        // The caret steps back by the surplus: with limit 5, an X typed after "ab" in "abcde"
        // gives 6 characters and caret 3, and 3 - 1 = 2 is where it stood before.
        cursorAt = qMin(int(kept.size()), textCursor().position() - int(text.size() - kept.size()));
    } else {
        int end = m_lengthLimit;
        if (text.at(end - 1).isHighSurrogate()) {
            --end;  // never half a character
        }
        kept = text.left(end);
        cursorAt = qMin(int(kept.size()), textCursor().position());
    }
    setPlainText(kept);
    QTextCursor cursor = textCursor();
    cursor.setPosition(qMax(0, cursorAt));
    setTextCursor(cursor);
    m_accepted = kept;
    m_enforcing = false;
    if (!m_hint) {
        m_hint = new FieldHint(this);
    }
    m_hint->showText(QStringLiteral("最多输入%1个字").arg(m_lengthLimit));
}

QString TextView::shownHint() const {
    return m_hint && m_hint->isShown() ? m_hint->text() : QString();
}

void TextView::dismissHint() {
    if (m_hint) {
        m_hint->dismiss();
    }
}

void TextView::resizeEvent(QResizeEvent* event) {
    // The scroll bar a long paste brings narrows the text and wraps it anew, after the caret was
    // brought into sight: keep it there.
    const bool caretInSight = hasFocus() && viewport()->rect().intersects(cursorRect());
    QPlainTextEdit::resizeEvent(event);
    // A view without focus, or whose caret was already out of sight, is not scrolled here.
    if (caretInSight) {
        ensureCursorVisible();
    }
}

void TextView::mousePressEvent(QMouseEvent* event) {
    dismissHint();
    QPlainTextEdit::mousePressEvent(event);
}

void TextView::setPlaceholder(const QString& text) {
    setPlaceholderText(text);
    if (accessibleName().isEmpty()) {
        setAccessibleName(text);
    }
}

QColor TextView::placeholderColor() const {
    return palette().color(QPalette::PlaceholderText);
}

void TextView::setPlaceholderColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, color);
    setPalette(p);
}

void TextView::focusInEvent(QFocusEvent* event) {
    const bool begins = editingChange(this, event) == EditingChange::Began;
    QPlainTextEdit::focusInEvent(event);
    if (begins) {
        editingBegan(this, [this] { Q_EMIT editingDidEnd(); });
        Q_EMIT editingDidBegin();
    }
}

void TextView::focusOutEvent(QFocusEvent* event) {
    const bool ends =
        editingChange(this, event) == EditingChange::Ended && isEditingInProgress(this);
    QPlainTextEdit::focusOutEvent(event);
    if (ends) {
        dismissHint();
        editingEnded(this);
        Q_EMIT editingDidEnd();
    }
}

}  // namespace platform
