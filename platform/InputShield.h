#pragma once

#include <QWidget>

namespace platform {

// Lies over its parent and takes every click and wheel turn while it shows; draws nothing and
// takes no focus. What moves under the pointer (a screen sliding in or out, a page turned by
// code) keeps a quick second click from landing on whatever moved there.
class InputShield : public QWidget {
    Q_OBJECT
public:
    explicit InputShield(QWidget* parent);

    // Over the whole parent, above its other children, until uncover().
    void cover();
    void uncover();
    // Covers for durationMs on the platform clock (at once in instant mode), or until a later
    // cover or uncover says otherwise.
    void coverFor(int durationMs);

protected:
    bool event(QEvent* event) override;

private:
    quint64 m_serial = 0;  // a later cover or uncover ends an earlier coverFor's hold
};

}  // namespace platform
