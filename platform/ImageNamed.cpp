#include "platform/ImageNamed.h"

#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>

namespace platform {

namespace {
Q_LOGGING_CATEGORY(lcImages, "broker.platform.images")

// An icon of one named image, read at its first use; then it answers as an icon of that pixmap.
class LazyImageIconEngine : public QIconEngine {
public:
    explicit LazyImageIconEngine(QString name) : m_name(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Whether there is such an image, without reading it.
    bool isNull() override { return m_read ? m_icon.isNull() : !QFile::exists(imagePath(m_name)); }
    QString key() const override { return QStringLiteral("LazyImageIconEngine"); }
    QIconEngine* clone() const override {
        auto* copy = new LazyImageIconEngine(m_name);
        copy->m_icon = m_icon;
        copy->m_read = m_read;
        return copy;
    }

private:
    const QIcon& icon() {
        if (!m_read) {
            m_read = true;
            m_icon = QIcon(imageNamed(m_name));
        }
        return m_icon;
    }

    QString m_name;
    QIcon m_icon;
    bool m_read = false;
};

}  // namespace

QString imagePath(const QString& name) {
    const QString file = name.endsWith(QLatin1String(".png")) ? name : name + QLatin1String(".png");
    return QStringLiteral(":/images/") + file;
}

QPixmap imageNamed(const QString& name) {
    // Every named image is a PNG, read by Qt's own PNG reader: letting it detect the format
    // would load every image format plugin to ask it first, at the first image of a run.
    QImageReader reader(imagePath(name), "png");
    reader.setAutoDetectImageFormat(false);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    if (pixmap.isNull()) {
        qCWarning(lcImages) << "no image named" << name;
    }
    return pixmap;
}

QIcon imageNamed(const QString& name, AsIcon) {
    return QIcon(new LazyImageIconEngine(name));
}

}  // namespace platform
