#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace platform {

// A part of a screen that opens over the rest of the page without covering the window (a
// commission breakdown dropped under its bar) keeps the keys as a pop-up does while it exists:
// Tab and Backtab go round its stops only, and Escape runs close. A pop-up over it still takes
// the keys first. The focus moves to the first stop unless a stop has it.
class KeyScope : public QObject {
public:
    KeyScope(const QList<QWidget*>& stops, std::function<void()> close, QObject* parent);
    ~KeyScope() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> m_stops;
    std::function<void()> m_close;
};

}  // namespace platform
