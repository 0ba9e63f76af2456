#pragma once

#include <QString>
#include <QWidget>

#include "ui/Theme.h"

class QGraphicsOpacityEffect;

namespace platform {
class PlainLabel;
class RemoteImageView;
}  // namespace platform

namespace wallet {

// A row of the bank picker's wheel: the bank's icon and "bank(tail number)". The row in the
// middle is highlighted (blue text, the icon at full strength); the others are grey with a
// faded icon.
class NACustomCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    static constexpr quint32 kHighlighted = ui::theme::kPureBlue;
    static constexpr quint32 kPlain = ui::theme::kCaption;

    // wheelWidth: the width of the wheel the row stands in.
    NACustomCell(const QString& title, const QString& icon, int wheelWidth,
                 QWidget* parent = nullptr);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    qreal iconOpacity() const;

    platform::RemoteImageView* avatar = nullptr;
    platform::PlainLabel* label = nullptr;

private:
    QGraphicsOpacityEffect* m_fade = nullptr;
    bool m_highlighted = false;
};

}  // namespace wallet
