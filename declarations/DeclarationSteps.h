#pragma once

#include <QWidget>

#include "ui/Theme.h"

class QLabel;

namespace platform {
class PlainLabel;
}

namespace declarations {

// The band over the declaration's first two screens: the three steps "申请条件", "推荐产品" and
// "上传材料", each a dot ("yuan1" reached, "yuan2" still ahead) over its title (accent when
// reached, ui::theme::kAheadGold ahead). The dots and titles are named stepBG1..3 and stepT1..3.
class DeclarationSteps : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;
    static constexpr quint32 kAheadColour = ui::theme::kAheadGold;

    explicit DeclarationSteps(QWidget* parent = nullptr);

    // Steps 1..reached show as reached, the others as ahead.
    void setReached(int reached);
    int reached() const { return m_reached; }

    QLabel* stepBG(int step) const;
    platform::PlainLabel* stepT(int step) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();

    int m_reached = 1;
    QLabel* m_dots[3] = {};
    platform::PlainLabel* m_titles[3] = {};
};

}  // namespace declarations
