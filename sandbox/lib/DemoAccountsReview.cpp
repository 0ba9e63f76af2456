// The demo accounts' verifications: the consultant application, the two review states, and
// what the demo page's reviewer decides.
#include <QJsonObject>
#include <algorithm>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace {

// Both verifications use this state while they wait, which lets pendingReviews test them alike.
const QString kUnderReview = QStringLiteral("2");
const QString kRealName = QStringLiteral("realnameverify");
const QString kConsultant = QStringLiteral("consultantstatus");

Response refusal(const QString& message) {
    return Response::envelope(1, QJsonValue(), message);
}

// Code -1 ends the client's session, while refusal's code 1 only reports a message. Use this one
// just for a caller who is not signed in.
Response sessionEnd() {
    return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
}

}  // namespace

void DemoAccounts::setConsultantState(const QString& userId, const QString& state) {
    const auto it = users_.find(userId);
    if (it != users_.end()) {
        it->insert(kConsultant, state);
    }
}

QList<DemoAccounts::PendingReview> DemoAccounts::pendingReviews() const {
    QList<PendingReview> pending;
    // A user waiting for both verifications gives two entries, one for each kind.
    for (auto it = users_.cbegin(); it != users_.cend(); ++it) {
        const QString mobile = it->value(QStringLiteral("phone")).toString();
        if (it->value(kRealName).toString() == kUnderReview) {
            pending.append({it.key(), mobile, QStringLiteral("realname")});
        }
        if (it->value(kConsultant).toString() == kUnderReview) {
            pending.append({it.key(), mobile, QStringLiteral("consultant")});
        }
    }
    // A QHash has no fixed order, so the list is sorted to stay the same between calls. User ids
    // compare as text, and for one user "consultant" comes before "realname".
    std::sort(pending.begin(), pending.end(), [](const PendingReview& a, const PendingReview& b) {
        return a.userId == b.userId ? a.kind < b.kind : a.userId < b.userId;
    });
    return pending;
}

// "/userbase/consultantverify": "company", "adcode", "cardphoto" (one or two addresses of
// photos uploaded here, joined by ",") -> the review starts ("2").
Response DemoAccounts::consultantVerify(const RecordedRequest& request) {
    const QString userId = signedInUser(request);
    if (userId.isEmpty()) {
        return sessionEnd();
    }
    const QString company = request.queryValue(QStringLiteral("company")).trimmed();
    const QString adcode = request.queryValue(QStringLiteral("adcode")).trimmed();
    const QString cardphoto = request.queryValue(QStringLiteral("cardphoto"));
    if (company.isEmpty()) {
        return refusal(QStringLiteral("请输入从业机构"));
    }
    if (adcode.isEmpty()) {
        return refusal(QStringLiteral("请输入从业城市"));
    }
    // Splitting an empty string still gives one (empty) part, so the size alone would not catch a
    // missing photo; hence the separate isEmpty() test.
    const QStringList photos = cardphoto.split(QLatin1Char(','));
    if (cardphoto.isEmpty() || photos.size() > 2) {
        return refusal(QStringLiteral("请补充名片信息"));
    }
    for (const QString& photo : photos) {
        // A photo must be a file this service stores. Without an attached service no photo can be
        // checked, and the application is refused.
        if (!service_ || !service_->isStoredFile(photo)) {
            return refusal(QStringLiteral("名片照片无效，请重新上传"));
        }
    }
    // A reference, so that the new state lands in the stored record. It holds only as long as
    // nothing is added to users_ before the insert below.
    QJsonObject& user = users_[userId];
    const QString state = user.value(kConsultant).toString();
    if (state == kUnderReview) {
        return refusal(QStringLiteral("顾问认证审核中，请耐心等待。"));
    }
    // Waiting and verified users stop here. Any other state, such as "3" after a rejection, may
    // apply again, and the new application replaces the stored one.
    if (state == QLatin1String("4")) {
        return refusal(QStringLiteral("您已通过顾问认证"));
    }
    applications_.insert(userId, QJsonObject{{QStringLiteral("company"), company},
                                             {QStringLiteral("adcode"), adcode},
                                             {QStringLiteral("cardphoto"), cardphoto}});
    user.insert(kConsultant, kUnderReview);
    return Response::envelope(0, QJsonObject());
}

// "/userbase/getverifystatus": the signed-in user's two verification states.
Response DemoAccounts::verifyStatus(const RecordedRequest& request) {
    const QString userId = signedInUser(request);
    if (userId.isEmpty()) {
        return sessionEnd();
    }
    const QJsonObject user = users_.value(userId);
    return Response::envelope(
        0, QJsonObject{{kRealName, user.value(kRealName)}, {kConsultant, user.value(kConsultant)}});
}

}  // namespace sandbox
