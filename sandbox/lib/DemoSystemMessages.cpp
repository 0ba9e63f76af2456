/*
 * Keeps a list of system messages per user in memory and serves it in pages. The methods reach a
 * list through listOf(), which fills it with the seed notices on first use, and build messages
 * through make(), which numbers them. Lists are newest first and cursors fall from front to back;
 * page() depends on both. The id and cursor counters are shared by all users, so numbers are
 * unique across lists but not consecutive within one.
 */
#include "sandbox/lib/DemoSystemMessages.h"

#include <QDateTime>
#include <algorithm>

namespace sandbox {

namespace {

// Both texts are UTF-8 and pass through text() to become QStrings. kSeed takes its length from its
// entries, so a notice added there needs kSeedCount changed as well, which sets where the unread
// half begins.
struct SeedNotice {
    const char* title;
    const char* content;
};

// Oldest first, so the last is the newest.
const SeedNotice kSeed[] = {
    {"欢迎加入", "欢迎您成为平台的信贷顾问！完善个人资料并通过认证后，即可报单、转单和接单。"},
    {"实名认证已通过", "您的实名认证已审核通过，现在可以申请顾问认证了。"},
    {"顾问认证提醒",
     "您还没有完成顾问认证。认证通过后，您发布的转单会显示认证标识，客户和同行会更信任您，"
     "接单成功率也会明显提高。请在“我的”页面点击“顾问认证”，上传工作证明后提交审核。"},
    {"新产品上线", "本周新上线三款抵押贷产品，最高额度500万，欢迎在产品页面查看。"},
    {"报单已受理", "您为客户王先生提交的报单已受理，客户经理将在一个工作日内联系客户。"},
    {"佣金到账", "您的一笔佣金1,280.00元已到账，请在钱包中查看。"},
    {"系统维护通知",
     "为了给您提供更好的服务，系统将于本周六凌晨1:00至5:00进行升级维护。维护期间报单、转单、"
     "提现等功能将暂停使用，已提交的申请不受影响。给您带来的不便，敬请谅解。"},
    {"活动邀请", "本月顾问交流会将于周五下午在市中心举办，名额有限，欢迎在活动页面报名。"},
    {"转单被接", "您发布的转单已有同行申请接单，请尽快查看并选择接单人。"},
    {"票券发放", "恭喜您获得一张咖啡券，可在票券页面查看二维码使用。"},
    {"订单进度更新", "客户李女士的订单已进入放款审核阶段。"},
    {"提现成功", "您申请的提现3,000.00元已转入尾号8888的银行卡。"},
    {"安全提醒",
     "近期有不法分子冒充平台工作人员，以“解冻佣金”“升级账户”等名义索要验证码和支付密码。"
     "平台工作人员不会向您索要任何验证码或密码，请勿向他人透露，如有疑问请联系客服。"},
    {"等级提升", "恭喜您的顾问等级提升为银牌顾问，可享受更高的佣金比例。"},
    {"新版本提示", "新版本已发布，优化了消息列表和转单市场的体验，欢迎更新。"},
};

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A text of 30 characters stays whole; one of 31 becomes its first 30 and an ellipsis.
QString summaryOf(const QString& content) {
    constexpr int kSummaryChars = 30;
    return content.size() > kSummaryChars ? content.left(kSummaryChars) + QStringLiteral("…")
                                          : content;
}

// Cursors are stored as text but compared as numbers, since "10" would sort before "9" as text.
qint64 cursorOf(const QJsonObject& message) {
    return message.value(QStringLiteral("cursor")).toString().toLongLong();
}

}  // namespace

QJsonObject DemoSystemMessages::make(const QString& title, const QString& content,
                                     const QString& cdate, bool unread) {
    return {
        {QStringLiteral("msgid"), QString::number(nextId_++)},
        {QStringLiteral("title"), title},
        {QStringLiteral("cdate"), cdate},
        {QStringLiteral("summary"), summaryOf(content)},
        {QStringLiteral("content"), content},
        {QStringLiteral("unread"), unread ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("cursor"), QString::number(nextCursor_++)},
    };
}

// The reference points into byUser_, so don't hold it across a call that may add another user: the
// insertion can move the entries.
QList<QJsonObject>& DemoSystemMessages::listOf(const QString& userId) {
    auto it = byUser_.find(userId);
    if (it == byUser_.end()) {
        QList<QJsonObject> list;
        const QDateTime start(QDate(2026, 11, 1), QTime(9, 30));
        int day = 0;
        // With kSeedCount / 2 = 7, notices 7, 9, 10, 11, 13 and 14 stay unread, while 8 and 12
        // fall to the day % 4 test. Dates are two days apart, so the last is 28 days after the
        // first. Prepending turns the oldest-first table into a newest-first list.
        for (const SeedNotice& notice : kSeed) {
            // The older half has been read already, and a few of the newer ones.
            const bool unread = day >= kSeedCount / 2 && day % 4 != 0;
            list.prepend(make(text(notice.title), text(notice.content),
                              start.addDays(day * 2).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                              unread));
            ++day;
        }
        it = byUser_.insert(userId, list);
    }
    return it.value();
}

QList<QJsonObject> DemoSystemMessages::messages(const QString& userId) {
    return listOf(userId);
}

QJsonArray DemoSystemMessages::page(const QString& userId, const QString& action,
                                    const QString& cursor, int size) {
    const QList<QJsonObject>& list = listOf(userId);
    size = std::clamp(size, 1, kMaxPageSize);
    QJsonArray out;
    // The first page ignores the cursor, so a client that has none yet can ask for it.
    if (action.isEmpty()) {
        for (int i = 0; i < list.size() && out.size() < size; ++i) {
            out.append(list.at(i));
        }
        return out;
    }
    bool ok = false;
    const qint64 from = cursor.toLongLong(&ok);
    if (!ok) {
        return out;
    }
    // The list runs from new to old, so the first matches are the nearest older ones: from 10 with
    // size 3 gives 9, 8, 7.
    if (action == QLatin1String("history")) {
        for (const QJsonObject& message : list) {
            if (cursorOf(message) < from && out.size() < size) {
                out.append(message);
            }
        }
    } else if (action == QLatin1String("new")) {
        // The ones just above the cursor, so a second pull brings the rest without a gap.
        QList<QJsonObject> newer;
        // Walks up from the oldest: with cursors 1 to 15, from 10 and size 3, it meets 11, 12, 13
        // and returns 13, 12, 11. The next pull from 13 then brings 15 and 14.
        for (auto it = list.crbegin(); it != list.crend() && newer.size() < size; ++it) {
            if (cursorOf(*it) > from) {
                newer.prepend(*it);
            }
        }
        for (const QJsonObject& message : newer) {
            out.append(message);
        }
    }
    return out;
}

QJsonObject DemoSystemMessages::add(const QString& userId, const QString& title,
                                    const QString& content) {
    // listOf() has to come before make(): for a new user it creates the seed notices, and they
    // must take lower cursors than the message that goes on top of them.
    QList<QJsonObject>& list = listOf(userId);
    const QJsonObject message =
        make(title.left(kMaxFieldChars), content.left(kMaxFieldChars),
             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), true);
    list.prepend(message);
    return message;
}

bool DemoSystemMessages::markRead(const QString& userId, const QString& msgid) {
    // Iterates by reference so that the stored message changes. A message that was read already
    // also gives true.
    for (QJsonObject& message : listOf(userId)) {
        if (message.value(QStringLiteral("msgid")).toString() == msgid) {
            message.insert(QStringLiteral("unread"), QStringLiteral("2"));
            return true;
        }
    }
    return false;
}

bool DemoSystemMessages::remove(const QString& userId, const QString& msgid) {
    QList<QJsonObject>& list = listOf(userId);
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).value(QStringLiteral("msgid")).toString() == msgid) {
            // The others keep their cursors, and page() compares cursors by size, so a client may
            // go on paging from the cursor of a removed message.
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

}  // namespace sandbox
