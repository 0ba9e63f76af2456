#pragma once

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace platform {
class RemoteImageView;
}

namespace ui {
class VKTLabel;
}

namespace valuation {

// The card above a valuation's steps: its number, then up to four of its photos or its address
// data (nature, area, planned use, floor), then the community's name and the remarks.
class evaluationInfoHeaderView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxPhotos = 4;
    static constexpr int kFirstTag = 200;

    explicit evaluationInfoHeaderView(QWidget* parent = nullptr);

    void setInfoDict(const QJsonObject& info);
    int headerHeight() const { return m_headerHeight; }
    // The photos the strip and its browser show (at most four).
    QStringList photos() const { return m_photos; }
    // A thumbnail's tap: the browser at that photo.
    void clickImage(int index);

    ui::VKTLabel* numberLabel = nullptr;
    QWidget* photoView = nullptr;
    QWidget* infoView = nullptr;
    QList<platform::RemoteImageView*> thumbnails;

private:
    QLabel* text(QWidget* parent, const QString& name, int size, quint32 colour);

    QWidget* m_card = nullptr;
    QStringList m_photos;
    int m_headerHeight = 0;
};

}  // namespace valuation
