#pragma once

#include <QPointer>

#include "platform/PlainLabel.h"

class QMenu;

namespace platform {
class Timer;
}

namespace ui {

// A label with a long-press menu "复制" / "删除". Copy puts the text on the clipboard; delete
// posts "deleteSystemMessage" with the tag (the system message's id) as decimal text, the label
// as sender, so the list deletes a message only for its own cells. A label without an id (tag
// 0) posts nothing.
class VKTLabel : public platform::PlainLabel {
    Q_OBJECT
public:
    static inline const QString kDeleteNotification = QStringLiteral("deleteSystemMessage");
    static constexpr int kPressDurationMs = 500;  // the system's long-press duration
    // A press that moves further is a drag, not a long press.
    static constexpr int kPressSlop = 10;

    explicit VKTLabel(QWidget* parent = nullptr);
    ~VKTLabel() override;

    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }

    // The menu while it is shown, else null.
    QMenu* menu() const;

    void copyAction();
    void deleteAction();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void handleTap();

    qint64 m_tag = 0;
    platform::Timer* m_pressTimer = nullptr;
    QPoint m_pressPos;
    QPointer<QMenu> m_menu;
};

}  // namespace ui
