/*
 * Drives the photo viewer and the thumbnail view with synthetic mouse and wheel events and checks
 * the frames, scales and delegate calls that follow. The free functions make a plain pixmap,
 * compare rectangles with a tolerance and send the gestures, while Owner acts as delegate of both
 * views and records who reported a tap. The geometry tests keep one order: the thumbnail's frame,
 * then the image, then the move to the fitted frame, then zoom and pan.
 */
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include "support/TestEnvironment.h"
#include "ui/ImgScrollView.h"
#include "ui/TapImageView.h"

using ui::ImgScrollView;
using ui::TapImageView;

namespace {

QPixmap photo(int w, int h) {
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::darkYellow);
    return pixmap;
}

// Takes both delegate roles in one QObject. The views are kept as QObject pointers, so a test can
// compare them by identity whichever class they are.
class Owner : public QObject, public ui::TapImageViewDelegate, public ui::ImgScrollViewDelegate {
public:
    QList<QObject*> thumbnailTaps;
    QList<QObject*> viewerTaps;
    void tappedWithObject(TapImageView* view) override { thumbnailTaps.append(view); }
    void tapImageViewTappedWithObject(ImgScrollView* view) override { viewerTaps.append(view); }
};

// Allows a thousandth of a pixel on each side, because scaled sizes come from rounded ratios and
// seldom match to the last bit.
bool near(const QRectF& a, const QRectF& b) {
    return qAbs(a.x() - b.x()) < 1e-3 && qAbs(a.y() - b.y()) < 1e-3 &&
           qAbs(a.width() - b.width()) < 1e-3 && qAbs(a.height() - b.height()) < 1e-3;
}

QByteArray text(const QRectF& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toUtf8();
}

// A macro and not a function, so that a failed check returns from the test itself and reports the
// caller's line. Both arguments are expanded twice: pass expressions without side effects.
#define COMPARE_RECT(actual, expected) \
    QVERIFY2(near(actual, expected), (text(actual) + " != " + text(expected)).constData())

// Ctrl + wheel: the desktop's pinch.
void zoomWheel(QWidget* view, int notches) {
    // QRectF keeps the half pixel that QRect::center() drops: 160 and not 159 for a width of 320.
    const QPointF centre = QRectF(view->rect()).center();
    // A wheel reports 120 units per notch, so 30 notches arrive as one event with a delta of 3600.
    QWheelEvent event(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    // Delivered before the call returns, so the event can live on the stack and the caller can
    // read the new scale at once.
    QApplication::sendEvent(view, &event);
}

// Moves in two stages, by way of the midpoint, so the view sees travel while the button is down.
void drag(QWidget* view, QPoint from, QPoint to) {
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, (from + to) / 2);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

}  // namespace

class TestImageViewers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fitting_data() {
        QTest::addColumn<QSize>("viewer");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRectF>("fitted");
        QTest::addColumn<double>("maxZoom");
        // The photo is fitted whole and centred, and the largest zoom makes it fill the viewer.
        // Here 1000x1000 shrinks to 320x320, leaves (568 - 320) / 2 = 124 above, and needs 568 /
        // 320 = 1.775 to reach the full height.
        QTest::newRow("square photo, tall viewer")
            << QSize(320, 568) << QSize(1000, 1000) << QRectF(0, 124, 320, 320) << 1.775;
        QTest::newRow("tall photo, square viewer")
            << QSize(320, 320) << QSize(600, 1000) << QRectF(64, 0, 192, 320) << 5.0 / 3.0;
        QTest::newRow("the viewer's own proportions")
            << QSize(375, 667) << QSize(750, 1334) << QRectF(0, 0, 375, 667) << 1.0;
        // 1500x1000 becomes 375x250, so y is (667 - 250) / 2 = 208.5, a frame that is off the
        // pixel grid.
        QTest::newRow("wide photo")
            << QSize(375, 667) << QSize(1500, 1000) << QRectF(0, 208.5, 375, 250) << 667.0 / 250.0;
    }

    void fitting() {
        QFETCH(QSize, viewer);
        QFETCH(QSize, image);
        QFETCH(QRectF, fitted);
        QFETCH(double, maxZoom);
        ImgScrollView view(QRect(QPoint(0, 0), viewer));
        view.setContentWithFrame(QRectF(10, 20, 80, 80));
        // The viewer shifts the given frame down by 64: y 20 becomes 84.
        QCOMPARE(view.initRect(), QRectF(10, 84, 80, 80));  // below the bars
        QCOMPARE(view.imgViewFrame(), QRectF(10, 84, 80, 80));
        view.setImage(photo(image.width(), image.height()));
        QCOMPARE(view.imgSize(), image);
        QCOMPARE(view.imgViewFrame(), QRectF(10, 84, 80, 80));  // the image alone moves nothing
        // The ratios are single precision: a hair off the exact values.
        COMPARE_RECT(view.scaleOriginRect(), fitted);
        QVERIFY2(qAbs(view.maximumZoomScale() - maxZoom) < 1e-4,
                 qPrintable(QString::number(view.maximumZoomScale(), 'g', 10)));
        view.setAnimationRect();
        QCOMPARE(view.imgViewFrame(), view.scaleOriginRect());
        // A widget needs whole pixels and takes the smallest rectangle that covers the frame: y
        // 208.5 with height 250 becomes y 208 with height 251.
        QCOMPARE(view.imgView()->geometry(), view.scaleOriginRect().toAlignedRect());

        // Zooming far past the limit stops at the maximum.
        view.show();
        zoomWheel(&view, 30);
        // With the viewer's own proportions the maximum is about 1 and rounding may leave it a
        // little below, yet the scale does not go under 1.
        QCOMPARE(view.zoomScale(), qMax(1.0, view.maximumZoomScale()));
        zoomWheel(&view, -30);
        QCOMPARE(view.zoomScale(), 1.0);
    }

    void zoomedPhotoFillsAndPans() {
        ImgScrollView view(QRect(0, 0, 320, 568));
        view.show();
        view.setContentWithFrame(QRectF(20, 20, 100, 100));
        view.setImage(photo(1000, 1000));
        view.setAnimationRect();
        zoomWheel(&view, 10);
        QVERIFY(qAbs(view.zoomScale() - 1.775) < 1e-6);
        QVERIFY(qAbs(view.contentSize().width() - 568) < 1e-3);
        COMPARE_RECT(view.imgViewFrame(), QRectF(0, 0, 568, 568));
        // The photo is now 568 wide in a viewer of 320, so the offset can run from 0 to 248.
        // Dragging 100 to the left raises it to 100 and puts the frame at x = -100.
        drag(&view, QPoint(200, 300), QPoint(100, 300));
        QCOMPARE(view.contentOffset(), QPointF(100, 0));
        COMPARE_RECT(view.imgViewFrame(), QRectF(-100, 0, 568, 568));
        drag(&view, QPoint(0, 300), QPoint(300, 300));  // no further than the edge
        // 100 - 300 would give -200; the offset stops at 0.
        QCOMPARE(view.contentOffset(), QPointF(0, 0));

        // Between 1 and the maximum, a photo narrower than the viewer stays centred.
        view.setZoomScale(0.9);  // below the minimum: 1
        COMPARE_RECT(view.imgViewFrame(), QRectF(0, 124, 320, 320));
        view.setZoomScale(1.5);
        // 320 * 1.5 = 480 is wider than the viewer, so x is 0, and (568 - 480) / 2 = 44 remains
        // above.
        COMPARE_RECT(view.imgViewFrame(), QRectF(0, 44, 480, 480));

        // Closing: back to scale 1, then to the thumbnail's frame.
        view.rechangeInitRdct();
        QCOMPARE(view.zoomScale(), 1.0);
        QCOMPARE(view.imgViewFrame(), QRectF(20, 84, 100, 100));

        // No image: nothing changes.
        const QRectF fitted = view.scaleOriginRect();
        view.setImage(QPixmap());
        QCOMPARE(view.scaleOriginRect(), fitted);
        QCOMPARE(view.imgSize(), QSize(1000, 1000));
    }

    void tapsReachTheOwner() {
        Owner owner;
        TapImageView thumb(QRect(0, 0, 80, 80));
        thumb.setIdentifier(3);
        thumb.setImage(photo(100, 60));
        QTest::mouseClick(&thumb, Qt::LeftButton);  // no owner yet: nothing
        thumb.setT_delegate(&owner);
        QTest::mouseClick(&thumb, Qt::LeftButton);
        QCOMPARE(owner.thumbnailTaps, QList<QObject*>{&thumb});
        QCOMPARE(thumb.identifier().toInt(), 3);

        ImgScrollView viewer(QRect(0, 0, 375, 667));
        viewer.show();
        viewer.setImage(photo(100, 60));
        viewer.setI_delegate(&owner);
        QTest::mouseClick(&viewer, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(owner.viewerTaps, QList<QObject*>{&viewer});
        // A drag is not a tap, nor is a zoom.
        drag(&viewer, QPoint(100, 100), QPoint(200, 100));
        zoomWheel(&viewer, 1);
        QCOMPARE(owner.viewerTaps.size(), 1);

        // An owner that is gone hears nothing.
        auto* gone = new Owner;
        // The new owner replaces the first one in both views. The counts at the end show that,
        // once it is deleted, a tap does not fall back to the first owner either.
        viewer.setI_delegate(gone);
        thumb.setT_delegate(gone);
        delete gone;
        QTest::mouseClick(&viewer, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseClick(&thumb, Qt::LeftButton);
        QCOMPARE(owner.viewerTaps.size(), 1);
        QCOMPARE(owner.thumbnailTaps.size(), 1);
    }
};

BROKER_TEST_MAIN(TestImageViewers)
#include "tst_imageviewers.moc"
