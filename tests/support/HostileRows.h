#pragma once

#include <QTest>

#include "core/JsonText.h"
#include "sandbox/lib/HostileTexts.h"
#include "sandbox/lib/Server.h"
#include "ui/PagedList.h"

// A list's rows with the sandbox's hostile texts, as the screen tour's hostile mode serves them.
namespace testsupport::hostilerows {

// One data row per round of sandbox::HostileTexts (a column "round"): over the rows every field
// of a record gets every kind of hostile text.
inline void addRoundRows() {
    QTest::addColumn<int>("round");
    for (int round = 0; round < sandbox::HostileTexts::kKindCount; ++round) {
        QTest::newRow(qPrintable(QStringLiteral("round %1").arg(round))) << round;
    }
}

// Refreshes list while server gives every reply the hostile texts of round, until its first
// row holds them (key: one of the rows' texts); the server's replies are plain again after.
inline void refresh(sandbox::Server& server, ui::PagedList* list, const QString& key, int round) {
    const sandbox::HostileTexts texts(round);
    texts.install(server);
    list->beginRefreshing();
    QTRY_COMPARE(core::jsonText(list->row(0).value(key)),
                 sandbox::HostileTexts::text(texts.kindFor(key, 0)));
    server.setReplyFilter({});
}

}  // namespace testsupport::hostilerows
