/*
 * Wraps a line edit in a styled band and forwards its signals as the bar's own. The text and the
 * focus live in the field alone; the bar keeps no copy, so the two cannot disagree.
 */
#include "platform/SearchBar.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace platform {

SearchBar::SearchBar(QWidget* parent) : QWidget(parent), m_field(new QLineEdit(this)) {
    setObjectName(QStringLiteral("searchBar"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // In a Qt selector "--" stands for the "::" of a namespace.
    setStyleSheet(
        QStringLiteral("platform--SearchBar { background: #C9C9CE; }"
                       "QLineEdit { background: white; border: none; border-radius: 5px;"
                       " padding: 0 8px; }"));
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setAccessibleName(QStringLiteral("搜索"));
    m_field->setClearButtonEnabled(true);
    m_field->setMinimumHeight(29);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_field);
    // textChanged also fires for changes made in code, so setText() with a different text is
    // reported too.
    connect(m_field, &QLineEdit::textChanged, this, &SearchBar::textDidChange);
    connect(m_field, &QLineEdit::returnPressed, this, &SearchBar::searchButtonClicked);
}

QString SearchBar::text() const {
    return m_field->text();
}

void SearchBar::setText(const QString& text) {
    m_field->setText(text);
}

void SearchBar::setPlaceholder(const QString& placeholder) {
    m_field->setPlaceholderText(placeholder);
}

bool SearchBar::isFirstResponder() const {
    return m_field->hasFocus();
}

void SearchBar::resignFirstResponder() {
    m_field->clearFocus();
}

}  // namespace platform
