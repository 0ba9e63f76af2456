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

void EmptyStateView::placeImageCenter(int width, int centerY) {
    setGeometry(0, centerY - kImageHeight / 2, width, kHeight);
}

void EmptyStateView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_image->setGeometry((width() - kImageWidth) / 2, 0, kImageWidth, kImageHeight);
    m_text->setGeometry(0, kTextTop, width(), kTextHeight);
}

}  // namespace ui
