#pragma once

#include "ui/MenuLabel.h"

namespace ui {

// A label with a long-press menu "复制" / "删除". Copy puts the text on the clipboard; delete
// posts "deleteSystemMessage" with the tag (the system message's id) as decimal text, the label
// as sender, so the list deletes a message only for its own cells. A label without an id (tag
// 0) posts nothing.
class VKTLabel : public MenuLabel {
    Q_OBJECT
public:
    static inline const QString kDeleteNotification = QStringLiteral("deleteSystemMessage");
    static constexpr int kPressDurationMs = 500;  // the system's long-press duration

    explicit VKTLabel(QWidget* parent = nullptr);

    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }

    void copyAction();
    void deleteAction();

protected:
    void fillMenu(QMenu* menu) override;

private:
    qint64 m_tag = 0;
};

}  // namespace ui
