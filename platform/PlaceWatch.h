#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

// Tells when a widget's place on its window may have changed: the widget, or one of its parents
// up to the window, moved or was resized (a form lifting for the keyboard). For what stands
// beside a field on the window (the keyboard bar, a field's hint).
class PlaceWatch : public QObject {
public:
    PlaceWatch(std::function<void()> moved, QObject* parent);
    ~PlaceWatch() override;

    // Watches widget and its parents; nullptr stops.
    void watch(QWidget* widget);
    QWidget* widget() const { return m_widget; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void unwatch();

    std::function<void()> m_moved;
    QPointer<QWidget> m_widget;
    QList<QPointer<QWidget>> m_watched;
};

}  // namespace platform
