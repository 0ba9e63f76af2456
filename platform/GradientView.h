#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QWidget>

namespace platform {

// A view whose background is a linear gradient. Points are in unit coordinates of the view
// ((0, 0) top left, (1, 1) bottom right); by default top to bottom. Locations, when given, are
// one per colour in 0..1; otherwise the colours are spread evenly.
class GradientView : public QWidget {
    Q_OBJECT
public:
    explicit GradientView(QWidget* parent = nullptr);

    void setColors(const QList<QColor>& colors);
    QList<QColor> colors() const { return m_colors; }
    void setLocations(const QList<qreal>& locations);
    QList<qreal> locations() const { return m_locations; }
    void setStartPoint(const QPointF& point);
    void setEndPoint(const QPointF& point);
    QPointF startPoint() const { return m_start; }
    QPointF endPoint() const { return m_end; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QColor> m_colors;
    QList<qreal> m_locations;
    QPointF m_start{0.5, 0.0};
    QPointF m_end{0.5, 1.0};
};

}  // namespace platform
