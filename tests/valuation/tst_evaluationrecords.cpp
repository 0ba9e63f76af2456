#include <QPushButton>

#include "kits/supportchat/SupportChatViewController.h"
#include "platform/Hud.h"
#include "platform/PagingScrollView.h"
#include "platform/RefreshFooter.h"
#include "ui/PagedList.h"
#include "ui/PhotoBrowser.h"
#include "ui/Routes.h"
#include "ui/SCNavTabBarController.h"
#include "valuation/EditHaveRoomViewController.h"
#include "valuation/ValuationNotifications.h"
#include "valuation/ValuationTestSupport.h"
#include "valuation/evaluationEndTableViewCell.h"
#include "valuation/evaluationFailTableViewCell.h"
#include "valuation/evaluationInfoViewController.h"
#include "valuation/evaluationResultListViewController.h"
#include "valuation/evaluationResultViewController.h"
#include "valuation/noneRoomCerViewController.h"

using valuation::evaluationResultListViewController;
using valuation::evaluationResultViewController;
using namespace valuationtest;
namespace n = valuation::notifications;

namespace {
const QString kList = QStringLiteral("/assess/list");
const QString kDetail = QStringLiteral("/assess/detail");
}  // namespace

class EvaluationRecordsTest : public QObject {
    Q_OBJECT
    Fixture f;
    QPointer<evaluationResultViewController> screen;

    // The records page on a stack of its own, the demo consultant signed in.
    void open(bool refresh = true) {
        f.setUpValuation();
        f.signIn();
        auto* made = qobject_cast<evaluationResultViewController*>(ui::routes::evaluationResult());
        QVERIFY(made);
        screen = made;
        screen->parentnavigationController = f.nav;
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(screen->isVisible());
        if (refresh) {
            platform::NotificationCenter::defaultCenter().postNotification(n::kNeedRefresh);
            QTRY_COMPARE(f.server->requestCount(kList), 4);
            QTRY_COMPARE(list(0)->list()->count(), 10);
        }
    }

    evaluationResultListViewController* list(int i) const { return screen->page(i); }
    QString user() const {
        return f.demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
    }

private Q_SLOTS:
    void cleanup() { f.tearDown(); }

    // Nothing is asked for until the home's refresh; each tab then sends its filter with "new"
    // and an empty cursor.
    void firstLoadWaitsForTheHome() {
        open(false);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kList), 0);
        QVERIFY(list(0)->list()->isShowingEmptyState());
        platform::NotificationCenter::defaultCenter().postNotification(n::kNeedRefresh);
        QTRY_COMPARE(f.server->requestCount(kList), 4);
        QSet<QString> filters;
        for (const sandbox::RecordedRequest& r : f.server->requests(kList)) {
            QCOMPARE(r.queryValue("action"), QStringLiteral("new"));
            QCOMPARE(r.queryValue("cursor"), QString());
            QCOMPARE(r.queryValue("size"), QStringLiteral("10"));
            filters.insert(r.queryValue("searchstatus"));
        }
        QCOMPARE(filters, (QSet<QString>{"", "assessing", "assessed", "assessfaild"}));
        QTRY_COMPARE(list(0)->list()->count(), 10);
        QVERIFY(!list(0)->list()->isShowingEmptyState());
    }
};

QTEST_MAIN(EvaluationRecordsTest)
#include "tst_evaluationrecords.moc"
