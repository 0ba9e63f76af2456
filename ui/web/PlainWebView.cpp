#include "ui/web/PlainWebView.h"

#include "ui/web/PlainWebEngineView.h"

namespace ui {

PlainWebView* PlainWebView::create(QWidget* parent) {
    return new PlainWebEngineView(parent);
}

}  // namespace ui
