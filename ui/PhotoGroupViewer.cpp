/*
 * Pages through one group's photos on a black panel laid over a window. showGroup() replaces the
 * whole content: it builds a fresh ImgScrollView per photo, hands them to the paging view, then
 * sets the index and title itself. After that the paging view drives the state: its page signal
 * reaches pageChanged(), which updates m_index and the title, and the arrow keys go through
 * scrollToPage() instead of writing m_index. Closing merely hides the widget, so the group's pages
 * and images stay held while it is closed.
 */
#include "ui/PhotoGroupViewer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>

#include "platform/PagingScrollView.h"
#include "platform/Window.h"
#include "ui/Theme.h"

namespace ui {

PhotoGroupViewer::PhotoGroupViewer(QWidget* window) {
    setObjectName(QStringLiteral("scrollPanel"));
    setAccessibleName(QStringLiteral("查看照片"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    m_pages = new platform::PagingScrollView(this);
    m_pages->setObjectName(QStringLiteral("myScrollView"));
    connect(m_pages, &platform::PagingScrollView::currentPageChanged, this,
            [this](int index) { pageChanged(index); });

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(theme::font(15));
    m_titleLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    hide();
    // The base QWidget is built without a parent, so the viewer joins the window here or not at
    // all. The second hide() leaves it hidden whatever addOverlay() did to its visibility.
    if (auto* w = qobject_cast<platform::Window*>(window)) {
        w->addOverlay(this, platform::OverlayKind::Sheet);
        setGeometry(w->rect());
        hide();
    }
}

QString PhotoGroupViewer::titleFor(const QString& title, int index, int count) {
    return QStringLiteral("%1(%2/%3)").arg(title).arg(index + 1).arg(count);
}

void PhotoGroupViewer::showGroup(const QString& title, const QList<QPixmap>& images,
                                 const QList<QRectF>& frames, int index) {
    m_title = title;
    m_images = images;
    // An index past the end opens the last photo: 5 in a group of 3 becomes 2.
    const int wanted = images.isEmpty() ? 0 : qBound(0, index, int(images.size()) - 1);
    // Page signals sent while the pages are swapped would be measured against a half-built group;
    // the flag makes pageChanged() drop them, and m_index is set below once the new pages stand.
    m_rebuilding = true;
    qDeleteAll(m_views);
    m_views.clear();
    m_pages->clearPages();
    // The size must be settled before the loop, because each page is created with size().
    if (parentWidget()) {
        setGeometry(parentWidget()->rect());
    }
    QList<QWidget*> pages;
    for (int i = 0; i < images.size(); ++i) {
        auto* view = new ImgScrollView(QRect(QPoint(0, 0), size()));
        view->setObjectName(QStringLiteral("imgScrollView%1").arg(i));
        // value() yields an empty rectangle when there are fewer frames than photos.
        view->setContentWithFrame(frames.value(i));
        view->setImage(images.at(i));
        view->setI_delegate(this);
        view->setAnimationRect();
        m_views.append(view);
        pages.append(view);
    }
    m_pages->setPages(pages);
    m_pages->setGeometry(rect());
    m_pages->scrollToPage(wanted, false);
    m_rebuilding = false;
    m_index = wanted;
    m_titleLabel->setText(titleFor(m_title, m_index, count()));
    m_titleLabel->setGeometry(0, kTitleTop, width(), kTitleHeight);
    m_titleLabel->raise();
    show();
    raise();
}

void PhotoGroupViewer::pageChanged(int index) {
    if (m_images.isEmpty() || m_rebuilding) {
        return;
    }
    // However far the pages were pulled, the index names a photo of this group.
    m_index = qBound(0, index, int(m_images.size()) - 1);
    m_titleLabel->setText(titleFor(m_title, m_index, count()));
}

void PhotoGroupViewer::tapImageViewTappedWithObject(ImgScrollView* view) {
    if (view) {
        view->rechangeInitRdct();
    }
    close();
}

void PhotoGroupViewer::close() {
    hide();
}

void PhotoGroupViewer::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            close();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
            m_pages->scrollToPage(
                qBound(0, m_index + (event->key() == Qt::Key_Right ? 1 : -1), count() - 1), true);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void PhotoGroupViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_pages->setGeometry(rect());
    m_titleLabel->setGeometry(0, kTitleTop, width(), kTitleHeight);
}

}  // namespace ui
