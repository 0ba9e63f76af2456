#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace platform {

class ImageLoader;

// An image view that can show an image from an http(s) address: the placeholder shows while
// it loads and stays when loading fails. Setting another address (a reused row) drops the
// earlier one's result.
class RemoteImageView : public QWidget {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

    explicit RemoteImageView(QWidget* parent = nullptr);

    // done(ok) runs after the image has loaded or failed, unless another image is set first.
    void setImageURL(const QUrl& url, const QImage& placeholder = QImage(),
                     std::function<void(bool ok)> done = {});
    QUrl imageURL() const { return m_url; }

    // A local image; cancels a pending address.
    void setImage(const QImage& image);
    QImage image() const { return m_image; }
    bool isLoading() const { return m_loading; }
    bool isShowingPlaceholder() const { return m_showingPlaceholder; }

    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    void setCornerRadius(qreal radius);
    // The loader to use; the application's by default.
    void setImageLoader(ImageLoader* loader);

    QSize sizeHint() const override;

Q_SIGNALS:
    void imageLoaded(bool ok);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    ImageLoader* loader() const;

    QUrl m_url;
    QImage m_image;
    quint64 m_request = 0;
    bool m_loading = false;
    bool m_showingPlaceholder = false;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    qreal m_cornerRadius = 0;
    ImageLoader* m_loader = nullptr;
};

}  // namespace platform
