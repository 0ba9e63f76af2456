#include "ui/Views.h"

#include <QLabel>

#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/RoundImageView.h"
#include "ui/Theme.h"

namespace ui::views {

namespace {

constexpr quint32 kAvatarRing = 0xC7C7C7;  // the ring of a loaded avatar

}  // namespace

QWidget* panel(QWidget* parent, const QString& objectName, const QRect& frame) {
    QWidget* view = theme::filledView(parent, objectName, Qt::white);
    if (frame.isValid()) {
        view->setGeometry(frame);
    }
    return view;
}

QWidget* divider(QWidget* parent, const QString& objectName, const QRect& frame,
                 const QColor& colour) {
    QWidget* line = theme::filledView(parent, objectName, colour);
    line->setGeometry(frame);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

QLabel* picture(QWidget* parent, const QString& objectName, const QString& image,
                const QRect& frame) {
    auto* line = new QLabel(parent);
    line->setObjectName(objectName);
    line->setPixmap(platform::imageNamed(image));
    line->setScaledContents(true);
    line->setGeometry(frame);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

platform::PlainLabel* label(QWidget* parent, const QString& objectName, const QString& text,
                            qreal size, const QColor& colour, Qt::Alignment alignment) {
    auto* view = new platform::PlainLabel(text, parent);
    view->setObjectName(objectName);
    view->setFont(theme::font(size));
    view->setTextColor(colour);
    view->setAlignment(alignment);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

platform::RoundImageView* avatar(QWidget* parent, const QString& objectName, const QRect& image) {
    auto* view = new platform::RoundImageView(parent);
    view->setObjectName(objectName);
    view->setGeometry(image.adjusted(-1, -1, 1, 1));
    view->setImageMargin(1);
    view->setImage(platform::imageNamed(QStringLiteral("add")));
    return view;
}

void ring(platform::RoundImageView* avatar, const QColor& colour) {
    avatar->setBorder(2, colour);
}

void ring(platform::RoundImageView* avatar) {
    ring(avatar, theme::hex(kAvatarRing));
}

}  // namespace ui::views
