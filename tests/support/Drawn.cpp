#include "support/Drawn.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

#include "platform/Color.h"
#include "platform/FocusMark.h"

namespace testsupport::drawn {

namespace {
int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// The most common colour along the picture's edges, where text seldom reaches (inside, a
// gradient gives every column its own colour and the text's may be the most common).
QRgb mostCommon(const QImage& image) {
    QHash<QRgb, int> counts;
    QRgb best = 0;
    int bestCount = 0;
    const auto count = [&](int x, int y) {
        const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
        const int n = ++counts[pixel];
        if (n > bestCount) {
            bestCount = n;
            best = pixel;
        }
    };
    for (int x = 0; x < image.width(); ++x) {
        count(x, 0);
        count(x, image.height() - 1);
    }
    for (int y = 1; y + 1 < image.height(); ++y) {
        count(0, y);
        count(image.width() - 1, y);
    }
    return best;
}
}  // namespace

namespace {
// The part of widget the window shows: its rectangle cut by every parent's, in the window's
// coordinates.
QRect shownArea(QWidget* widget, const QWidget* window) {
    QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        area &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    }
    return area & window->rect();
}
}  // namespace

QImage picture(const QWidget* widget) {
    return pictureAround(widget, 0);
}

QImage pictureAround(const QWidget* widget, int margin) {
    QWidget* window = widget->window();
    // Only what lies inside the window is drawn.
    const QRect area = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())
                           .adjusted(-margin, -margin, margin, margin)
                           .intersected(window->rect());
    if (area.isEmpty()) {
        return {};
    }
    QImage image = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    // As the window's compositor puts it together: a texture-drawn view that stacks on top
    // (Qt Quick's widget, holding Qt WebEngine's page when that page is translucent) covers
    // every other widget, the ones above it included. A grab paints it in its place among its
    // siblings, so it goes over the grab again.
    QPainter painter(&image);
    for (QWidget* view : window->findChildren<QWidget*>()) {
        if (!view->inherits("QQuickWidget") || !view->testAttribute(Qt::WA_AlwaysStackOnTop) ||
            !view->isVisible()) {
            continue;
        }
        const QRect shown = shownArea(view, window) & area;
        if (shown.isEmpty()) {
            continue;
        }
        const QPoint origin = view->mapTo(window, QPoint(0, 0));
        painter.drawPixmap(shown.topLeft() - area.topLeft(), view->grab(shown.translated(-origin)));
    }
    return image;
}

QColor background(const QWidget* widget) {
    const QImage image = picture(widget);
    return image.isNull() ? QColor() : QColor(mostCommon(image));
}

QColor ink(const QWidget* widget) {
    const QImage image = picture(widget);
    if (image.isNull()) {
        return {};
    }
    const QRgb back = mostCommon(image);
    QRgb farthest = back;
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int d = distance(pixel, back);
            if (d > most) {
                most = d;
                farthest = pixel;
            }
        }
    }
    return most == 0 ? QColor() : QColor(farthest);
}

bool near(const QColor& a, const QColor& b, int tolerance) {
    return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int pixelsNear(const QImage& image, const QColor& colour, int tolerance) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += near(QColor(image.pixel(x, y)), colour, tolerance);
        }
    }
    return n;
}

bool showsFocusMark(const QWidget* widget) {
    const QImage image = pictureAround(
        widget, qobject_cast<const QLabel*>(widget) ? platform::FocusMark::kLabelRingOutset : 0);
    // At least a side of the ring: the shorter side of the widget, less its rounded corners.
    const int side = qMin(image.width(), image.height()) - 12;
    return !image.isNull() &&
           pixelsNear(image, platform::colorFromHex(platform::kFocusMarkColor), 30) >= side;
}

}  // namespace testsupport::drawn
