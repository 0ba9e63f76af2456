/*
 * Builds and lays out the placeholder of an empty list: an image, a line of text and an optional
 * second line. The second label is made on first use, and the view's height tells whether it has
 * text: 91 without, 112 with. Children are placed in resizeEvent, so a change of size is what
 * moves them.
 */
#include "ui/EmptyStateView.h"

#include <QLabel>

#include "platform/PlainLabel.h"
#include "ui/Images.h"
#include "ui/Theme.h"

namespace ui {

EmptyStateView::EmptyStateView(const QString& text, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("emptyStateView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("emptyImage"));
    m_image->setScaledContents(true);
    m_image->setPixmap(imageNamed(QStringLiteral("qx_icon_none")));
    m_image->setAccessibleName(QStringLiteral("暂无数据"));
    m_text = new platform::PlainLabel(this);
    m_text->setObjectName(QStringLiteral("emptyText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFont(theme::font(12));
    m_text->setTextColor(theme::hex(theme::kText));
    setText(text);
    resize(375, kHeight);
}

QString EmptyStateView::text() const {
    return m_text->text();
}

void EmptyStateView::setText(const QString& text) {
    m_text->setText(text);
    m_text->setAccessibleName(text);
    setAccessibleName(text);
}

QString EmptyStateView::detailText() const {
    return m_detail ? m_detail->text() : QString();
}

void EmptyStateView::setDetailText(const QString& text) {
    // Made only once, then reused: an empty text hides the label and shrinks the view, and a later
    // text shows it again.
    if (!m_detail) {
        m_detail = new platform::PlainLabel(this);
        m_detail->setObjectName(QStringLiteral("emptyDetail"));
        m_detail->setAlignment(Qt::AlignCenter);
        m_detail->setFont(m_text->font());
        m_detail->setTextColor(theme::hex(theme::kText));
    }
    m_detail->setText(text);
    m_detail->setAccessibleName(text);
    // A child added to a view already on screen stays hidden until it is shown explicitly.
    m_detail->setVisible(!text.isEmpty());
    resize(width(), text.isEmpty() ? kHeight : kHeight + kTextHeight);
}

void EmptyStateView::placeImageCenter(int width, int centerY) {
    // The image sits at the view's top, so half its height is taken off: centerY 200 puts the top
    // at 164.
    setGeometry(0, centerY - kImageHeight / 2, width,
                detailText().isEmpty() ? kHeight : kHeight + kTextHeight);
}

void EmptyStateView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At a width of 375 the image starts at x = 113.
    m_image->setGeometry((width() - kImageWidth) / 2, 0, kImageWidth, kImageHeight);
    m_text->setGeometry(0, kTextTop, width(), kTextHeight);
    if (m_detail) {
        m_detail->setGeometry(0, kTextTop + kTextHeight, width(), kTextHeight);
    }
}

}  // namespace ui
