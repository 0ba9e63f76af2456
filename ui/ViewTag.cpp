#include "ui/ViewTag.h"

#include <QVariant>
#include <QWidget>

namespace ui::ViewTag {

namespace {
const char* const kTag = "tag";
}

void set(QWidget* view, int tag) {
    if (view) {
        view->setProperty(kTag, tag);
    }
}

int of(const QWidget* view) {
    return view ? view->property(kTag).toInt() : 0;
}

QWidget* find(const QWidget* root, int tag, Qt::FindChildOptions options) {
    if (!root) {
        return nullptr;
    }
    for (QWidget* view : root->findChildren<QWidget*>(QString(), options)) {
        const QVariant given = view->property(kTag);
        if (given.isValid() && given.toInt() == tag) {
            return view;
        }
    }
    return nullptr;
}

}  // namespace ui::ViewTag
