#include "valuation/RemarksTextView.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "ui/Theme.h"

namespace valuation {

RemarksTextView::RemarksTextView(QWidget* parent) : platform::TextView(parent) {
    setPlaceholder(kPlaceholder);
    setFont(ui::theme::font(15));
    connect(this, &QPlainTextEdit::textChanged, this, &RemarksTextView::cutToLimit);
}

bool RemarksTextView::acceptsInsertion(int inserted) const {
    const int replaced = int(textCursor().selectedText().size());
    return int(text().size()) < kLimit || inserted <= replaced;
}

void RemarksTextView::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool inserts = !typed.isEmpty() && typed.at(0).isPrint();
    if (inserts && !acceptsInsertion(int(typed.size()))) {
        event->accept();
        return;
    }
    platform::TextView::keyPressEvent(event);
}

void RemarksTextView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && !acceptsInsertion(int(event->commitString().size()))) {
        // The composition ends without adding anything.
        QInputMethodEvent empty;
        platform::TextView::inputMethodEvent(&empty);
        m_composing = false;
        return;
    }
    m_composing = !event->preeditString().isEmpty();
    platform::TextView::inputMethodEvent(event);
    cutToLimit();
}

bool RemarksTextView::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void RemarksTextView::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText() || !acceptsInsertion(int(source->text().size()))) {
        return;
    }
    platform::TextView::insertFromMimeData(source);
}

void RemarksTextView::cutToLimit() {
    if (m_cutting || m_composing || text().size() <= kLimit) {
        return;
    }
    m_cutting = true;
    setPlainText(text().left(kLimit));
    moveCursor(QTextCursor::End);
    m_cutting = false;
}

}  // namespace valuation
