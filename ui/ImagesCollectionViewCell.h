#pragma once

#include <QWidget>

namespace platform {
class RemoteImageView;
}

namespace ui {

// A cell of an image collection: one image view, img, filling the cell.
class ImagesCollectionViewCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultSide = 80;

    // A new cell, as the cell's scene makes it (the caller owns it).
    static ImagesCollectionViewCell* applyForCell();

    platform::RemoteImageView* img = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit ImagesCollectionViewCell(QWidget* parent = nullptr);
};

}  // namespace ui
