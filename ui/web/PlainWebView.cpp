#include "ui/web/PlainWebView.h"

#include "ui/web/WebModule.h"
#include "ui/web/WebModuleLoader.h"

namespace ui {

// The engine lives in the web module, opened with the first page that needs it.
PlainWebView* PlainWebView::create(QWidget* parent) {
    WebModule* module = WebModuleLoader::module();
    return module ? module->plainWebView(parent) : nullptr;
}

}  // namespace ui
