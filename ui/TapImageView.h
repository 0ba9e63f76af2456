#pragma once

#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace ui {

class TapImageView;

class TapImageViewDelegate {
public:
    virtual ~TapImageViewDelegate() = default;
    virtual void tappedWithObject(TapImageView* view) = 0;
};

// A photo thumbnail (aspect fill, clipped) that reports taps to its delegate.
class TapImageView : public QWidget {
    Q_OBJECT
public:
    explicit TapImageView(const QRect& frame = QRect(), QWidget* parent = nullptr);

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);

    void setT_delegate(TapImageViewDelegate* delegate);
    TapImageViewDelegate* t_delegate() const;
    // Free for the owner; the view never reads it.
    QVariant identifier() const { return m_identifier; }
    void setIdentifier(const QVariant& identifier) { m_identifier = identifier; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Tapped();

    QPixmap m_image;
    QVariant m_identifier;
    TapImageViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
};

// Draws image into target scaled to fill it (cropping the overflow), as an aspect-fill image view.
void drawAspectFill(class QPainter& painter, const QRect& target, const QPixmap& image);

}  // namespace ui
