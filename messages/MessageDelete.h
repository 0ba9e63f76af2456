#pragma once

namespace ui {
class PagedList;
}

namespace messages {

// After a delete whose answer was lost: the first page shows what the service holds, quietly;
// a read that fails says that the message may be gone and where to look.
void readAfterLostDelete(ui::PagedList* list);

}  // namespace messages
