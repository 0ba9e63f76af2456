/*
 * Draws the three-step progress band. The constructor makes the dots and titles, setReached()
 * changes only their pictures and colours, and layOut() places them again on a resize.
 * paintEvent() draws the track with the same column arithmetic, so the two must change together.
 */
#include "declarations/DeclarationSteps.h"

#include <QLabel>
#include <QPainter>

#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "ui/Theme.h"

namespace declarations {

namespace {
constexpr int kDot = 16;
const char* const kStepTitles[3] = {"申请条件", "推荐产品", "上传材料"};
}  // namespace

DeclarationSteps::DeclarationSteps(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("steps"));
    for (int i = 0; i < 3; ++i) {
        m_dots[i] = new QLabel(this);
        m_dots[i]->setObjectName(QStringLiteral("stepBG%1").arg(i + 1));
        m_dots[i]->setScaledContents(true);
        m_titles[i] = new platform::PlainLabel(this);
        m_titles[i]->setObjectName(QStringLiteral("stepT%1").arg(i + 1));
        m_titles[i]->setText(QString::fromUtf8(kStepTitles[i]));
        m_titles[i]->setFont(ui::theme::font(13));
        m_titles[i]->setAlignment(Qt::AlignCenter);
    }
    setReached(1);
    resize(width(), kHeight);
}

// With 2, the first two steps show as reached and the third as ahead. A value of 0 or less shows
// none as reached, and one above 3 shows all three.
void DeclarationSteps::setReached(int reached) {
    m_reached = reached;
    for (int i = 0; i < 3; ++i) {
        const bool done = i < reached;
        m_dots[i]->setPixmap(
            platform::imageNamed(done ? QStringLiteral("yuan1") : QStringLiteral("yuan2")));
        m_titles[i]->setTextColor(done ? ui::theme::kAccent : kAheadColour);
    }
}

// Steps count from 1; a number outside 1 to 3 gives null.
QLabel* DeclarationSteps::stepBG(int step) const {
    return step >= 1 && step <= 3 ? m_dots[step - 1] : nullptr;
}

platform::PlainLabel* DeclarationSteps::stepT(int step) const {
    return step >= 1 && step <= 3 ? m_titles[step - 1] : nullptr;
}

void DeclarationSteps::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

// At width 375 a column is 125 and the dots' centres are 62, 187 and 312. A band 76 high puts the
// 64-high content 6 down.
void DeclarationSteps::layOut() {
    const int column = width() / 3;
    const int top = qMax(0, (height() - kHeight) / 2);
    for (int i = 0; i < 3; ++i) {
        const int centre = column * i + column / 2;
        m_dots[i]->setGeometry(centre - kDot / 2, top + 12, kDot, kDot);
        m_titles[i]->setGeometry(column * i, top + 34, column, 20);
    }
}

void DeclarationSteps::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The track joining the dots.
    const int column = width() / 3;
    p.setPen(QPen(ui::theme::hex(ui::theme::kBorder), 1));
    const int y = qMax(0, (height() - kHeight) / 2) + 20;
    // At width 375 the line runs from 74 to 300, 4 clear of the outer dots; the middle dot, a
    // child widget, paints over it.
    p.drawLine(column / 2 + kDot / 2 + 4, y, column * 2 + column / 2 - kDot / 2 - 4, y);
}

}  // namespace declarations
