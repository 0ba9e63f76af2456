#include "support/Gestures.h"

#include <QTest>
#include <QWidget>

namespace testsupport {

void swipe(QWidget* view, int fromX, int toX) {
    const int y = view->height() / 2;
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(fromX, y));
    QTest::mouseMove(view, QPoint((fromX + toX) / 2, y));
    QTest::mouseMove(view, QPoint(toX, y));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(toX, y));
}

}  // namespace testsupport
