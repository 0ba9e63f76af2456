#pragma once

// What the window-input tests share: a form whose amount writes itself with two decimals when
// its editing ends, and a plain overlay of a kind.
#include <QObject>
#include <QPushButton>
#include <QStringList>

#include "platform/TextField.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

namespace windowinput {

// A form: an amount field whose end of editing writes it with two decimals, a second field and
// a button that takes no focus (as the screens' submit buttons), recording what it saw.
struct Form {
    platform::ViewController* screen = new platform::ViewController;
    platform::TextField* amount = new platform::TextField(screen);
    platform::TextField* other = new platform::TextField(screen);
    QPushButton* submit = new QPushButton(QStringLiteral("提交"), screen);
    QStringList seen;
    int began = 0;
    int ended = 0;
    QObject alive;  // the connections' context: they go with the form, not with its screen

    Form() {
        screen->setObjectName(QStringLiteral("Form"));
        amount->setObjectName(QStringLiteral("amount"));
        amount->setGeometry(20, 100, 200, 40);
        other->setObjectName(QStringLiteral("other"));
        other->setGeometry(20, 160, 200, 40);
        submit->setObjectName(QStringLiteral("submit"));
        submit->setGeometry(20, 400, 200, 44);
        submit->setFocusPolicy(Qt::NoFocus);
        QObject::connect(amount, &platform::TextField::editingDidBegin, &alive,
                         [this] { ++began; });
        QObject::connect(amount, &platform::TextField::editingDidEnd, &alive, [this] {
            ++ended;
            if (!amount->text().isEmpty()) {
                amount->setText(QString::number(amount->text().toDouble(), 'f', 2));
            }
        });
        QObject::connect(submit, &QPushButton::clicked, &alive, [this] { seen << amount->text(); });
    }
};

inline QWidget* plainOverlay(platform::Window* window, platform::OverlayKind kind,
                             QRect geometry = {}) {
    auto* overlay = new QWidget;
    if (geometry.isValid()) {
        overlay->setGeometry(geometry);
    }
    window->addOverlay(overlay, kind);
    return overlay;
}

}  // namespace windowinput
