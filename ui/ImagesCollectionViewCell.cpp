/*
 * Builds an image cell whose picture is filled to the cell's bounds, at first and on each resize.
 */
#include "ui/ImagesCollectionViewCell.h"

#include "platform/RemoteImageView.h"

namespace ui {

ImagesCollectionViewCell* ImagesCollectionViewCell::applyForCell() {
    return new ImagesCollectionViewCell();
}

ImagesCollectionViewCell::ImagesCollectionViewCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImagesCollectionViewCell"));
    img = new platform::RemoteImageView(this);
    img->setObjectName(QStringLiteral("img"));
    img->setAccessibleName(QStringLiteral("图片"));
    img->setContentMode(platform::RemoteImageView::ContentMode::ScaleAspectFill);
    resize(kDefaultSide, kDefaultSide);
    // Needed besides resizeEvent(): Qt holds back the resize event of a widget not yet shown, so
    // the image would keep its own size until then.
    img->setGeometry(rect());
}

void ImagesCollectionViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    img->setGeometry(rect());
}

}  // namespace ui
