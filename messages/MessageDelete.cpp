#include "messages/MessageDelete.h"

#include "ui/Form.h"
#include "ui/FormRequest.h"
#include "ui/PagedList.h"

namespace messages {

void readAfterLostDelete(ui::PagedList* list) {
    list->reloadQuietly([](bool read) {
        if (!read) {
            ui::form::alert(
                ui::FormRequest::kUncheckedLead +
                    QStringLiteral("这条消息可能已经删除。请稍后下拉刷新消息列表查看。"),
                nullptr);
        }
    });
}

}  // namespace messages
