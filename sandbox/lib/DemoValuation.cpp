/*
 * Keeps property valuation requests per user in memory and answers the routes that list, create,
 * correct, page and delete them. attach must run before handle, because it supplies the service
 * and the accounts and seeds the demo user's records. Apart from the city list and the photos,
 * handle requires a signed-in user, and the actions then work on that user's list in records_. New
 * and corrected requests both pass through fill, which writes the checked fields into a working
 * copy that is stored only on success. Records leave through served, which turns stored paths into
 * full addresses.
 */
#include "sandbox/lib/DemoValuation.h"

#include <QDateTime>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace {

constexpr int kValuationSessionEnded = -1;
constexpr int kValuationRefused = 1;
constexpr int kMaxPhotos = 4;
const QString kRunningName = QStringLiteral("评估中");
// fill accepts only these exact strings, and seed picks from the same lists, so the demo records
// hold values that a submitted form could hold too.
const QStringList kNatures{QStringLiteral("商品房"), QStringLiteral("房改房"),
                           QStringLiteral("经济适用房"), QStringLiteral("按经济适用房管理"),
                           QStringLiteral("其他")};
const QStringList kPurposes{QStringLiteral("住宅"),     QStringLiteral("公寓"),
                            QStringLiteral("别墅"),     QStringLiteral("办公"),
                            QStringLiteral("商住两用"), QStringLiteral("商业"),
                            QStringLiteral("其他")};

// A tiny PNG in the accent colour: the served certificate photos only need to be real images.
QByteArray certificateImage() {
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGOolrpJEmIY1TCqYfhqAAA14G4QIh"
        "62QgAAAABJRU5ErkJggg==");
}

// Codes are plain ASCII, but the names are UTF-8 literals: read as Latin-1 they would give one
// wrong character per byte. A district uses the same two keys as a city, so fill can match both by
// "citycode".
QJsonObject district(const char* code, const char* name) {
    return {{QStringLiteral("citycode"), QString::fromLatin1(code)},
            {QStringLiteral("cityname"), QString::fromUtf8(name)}};
}

QJsonObject city(const char* code, const char* name, const QJsonArray& districts) {
    return {{QStringLiteral("citycode"), QString::fromLatin1(code)},
            {QStringLiteral("cityname"), QString::fromUtf8(name)},
            {QStringLiteral("citylist"), districts}};
}

// Reads a field that may be stored as a string or a number, so callers can compare strings: a
// status of 3 and one of "3" both give "3". A missing key gives an empty string.
QString text(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isDouble() ? QString::number(value.toDouble()) : value.toString();
}

// Two statuses count as failed. The shown name, the filter, correcting, deleting and the detail's
// steps all ask here, so the set is defined once.
bool isFailed(const QString& status) {
    return status == QLatin1String("3") || status == QLatin1String("5");
}

// The status names the records show.
QString statusName(const QString& status) {
    if (status == QLatin1String("6")) {
        return QStringLiteral("已评估");
    }
    if (isFailed(status)) {
        return QStringLiteral("评估失败");
    }
    // Covers "1", "2" and "4", and also any value outside the known ones.
    return kRunningName;
}

// "assessing" is whatever remains after "6" and the failed statuses, so "1", "2" and "4" match it.
// An empty or unknown filter lets every record through.
bool matchesFilter(const QString& filter, const QString& status) {
    if (filter == QLatin1String("assessing")) {
        return status != QLatin1String("6") && !isFailed(status);
    }
    if (filter == QLatin1String("assessed")) {
        return status == QLatin1String("6");
    }
    if (filter == QLatin1String("assessfaild")) {
        return isFailed(status);
    }
    return true;
}

}  // namespace

// handle tests the other paths by name and leaves "/assess/del" to its last line, so a path added
// here without a branch there would be treated as a deletion.
QStringList DemoValuation::paths() const {
    QStringList list{QStringLiteral("/assess/getcitys"), QStringLiteral("/assess/add"),
                     QStringLiteral("/assess/edt"),      QStringLiteral("/assess/list"),
                     QStringLiteral("/assess/detail"),   QStringLiteral("/assess/del")};
    // One route per photo: the numbers 1 to 6 give cert1.png to cert6.png.
    for (int i = 1; i <= kPhotoCount; ++i) {
        list.append(kPhotoPath.arg(i));
    }
    return list;
}

// Keeps plain pointers without owning them, so the service has to outlive its use here. The
// accounts must be set before seeding, which needs the user id behind the demo mobile number; seed
// does nothing if that id is empty.
void DemoValuation::attach(DemoService& service) {
    service_ = &service;
    accounts_ = &service.accounts();
    seed(accounts_->userIdForMobile(DemoAccounts::kDemoMobile));
}

// Empty until attach has run. fill and served append paths that have no leading slash, so the
// address is expected to end in one.
QString DemoValuation::base() const {
    return service_ ? service_->baseUrl().toString() : QString();
}

// Built anew on each call. The codes act as keys: an address request passes fill only if its
// "provinceid" matches a city here and its "citycode" a district.
QJsonArray DemoValuation::cities() {
    return {city("110000", "北京市",
                 {district("110101", "东城区"), district("110102", "西城区"),
                  district("110105", "朝阳区"), district("110108", "海淀区")}),
            city("310000", "上海市",
                 {district("310101", "黄浦区"), district("310104", "徐汇区"),
                  district("310115", "浦东新区")}),
            city("440300", "深圳市",
                 {district("440303", "罗湖区"), district("440304", "福田区"),
                  district("440305", "南山区")}),
            city("510100", "成都市", {district("510104", "锦江区"), district("510107", "武侯区")})};
}

Response DemoValuation::handle(const RecordedRequest& request) {
    if (request.path == QLatin1String("/assess/getcitys")) {
        return getCitys(request);
    }
    if (request.path.startsWith(QLatin1String("/static/valuation/"))) {
        return photo(request);
    }
    // The city list and the photos are answered above, so loading them needs no session. The
    // actions below call signedInUser again without testing for an empty result and rely on this
    // check having passed.
    if (accounts_->signedInUser(request).isEmpty()) {
        return Response::envelope(kValuationSessionEnded, QJsonValue(),
                                  QStringLiteral("请重新登录"));
    }
    if (request.path == QLatin1String("/assess/add")) {
        return add(request);
    }
    if (request.path == QLatin1String("/assess/edt")) {
        return edit(request);
    }
    if (request.path == QLatin1String("/assess/list")) {
        return list(request);
    }
    if (request.path == QLatin1String("/assess/detail")) {
        return detail(request);
    }
    return remove(request);
}

Response DemoValuation::getCitys(const RecordedRequest&) {
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), cities()}});
}

// Each photo number gets the same picture; the request is not looked at.
Response DemoValuation::photo(const RecordedRequest&) {
    return Response::raw(certificateImage(), "image/png");
}

// Returns the message for the first rule broken, or an empty string when the fields are accepted.
// Type "2" needs photos and leaves early; otherwise the full address form is checked. The record
// may already be partly changed when an error comes back, so callers pass a working copy and drop
// it on failure.
QString DemoValuation::fill(const RecordedRequest& request, const QString& atype,
                            QJsonObject* record) const {
    const auto value = [&request](const char* key) {
        return request.queryValue(QString::fromLatin1(key));
    };
    record->insert(QStringLiteral("zonename"), value("zonename"));
    record->insert(QStringLiteral("remarks"), value("remarks"));
    // Lengths are counted in UTF-16 units: a name of 25 passes and one of 26 is refused. Both
    // fields may be empty.
    if (value("zonename").size() > 25 || value("remarks").size() > 140) {
        return QStringLiteral("小区名称或备注过长");
    }
    if (atype == QLatin1String("2")) {
        // Empty parts are skipped, so "a,,b" counts as two photos and "," as none.
        const QStringList imgs = value("imgs").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (imgs.isEmpty()) {
            return QStringLiteral("请上传房本照片");
        }
        if (imgs.size() > kMaxPhotos) {
            return QStringLiteral("房本照片最多4张");
        }
        for (const QString& img : imgs) {
            // A photo has to be a file the service reports as stored or one of the demo's own
            // certificate pictures. The second case is needed when a seeded record is corrected:
            // served gave out full addresses for those pictures, and the form may send them back.
            const bool demoPhoto = img.startsWith(base() + QStringLiteral("static/valuation/cert"));
            if (!service_->isStoredFile(img) && !demoPhoto) {
                return QStringLiteral("请重新上传房本照片");
            }
        }
        record->insert(QStringLiteral("imgs"), QJsonArray::fromStringList(imgs));
        record->insert(QStringLiteral("address"), QString());
        return {};
    }
    // Stays empty if no city has the requested code, which the test after the loop takes as no
    // city chosen.
    QJsonObject chosenCity;
    for (const QJsonValue& c : cities()) {
        if (c[QStringLiteral("citycode")].toString() == value("provinceid")) {
            chosenCity = c.toObject();
        }
    }
    if (chosenCity.isEmpty()) {
        return QStringLiteral("请选择城市");
    }
    // The district is looked up in every city: the form may keep one chosen before the city.
    QString districtName;
    for (const QJsonValue& c : cities()) {
        for (const QJsonValue& d : c[QStringLiteral("citylist")].toArray()) {
            if (d[QStringLiteral("citycode")].toString() == value("citycode")) {
                districtName = d[QStringLiteral("cityname")].toString();
            }
        }
    }
    if (districtName.isEmpty()) {
        return QStringLiteral("请选择区县");
    }
    // Trimming serves only the emptiness test: blanks alone are refused, but spaces around a real
    // address count towards the 140 and are stored.
    if (value("address").trimmed().isEmpty() || value("address").size() > 140) {
        return QStringLiteral("请输入详细地址");
    }
    bool areaOk = false;
    // Only the success flag is used, because the area is stored as the text that was sent.
    // "1234.5" has six characters and passes; "1234.56" has seven and is refused.
    value("area").toDouble(&areaOk);
    if (!areaOk || value("area").size() > 6) {
        return QStringLiteral("请输入正确的建筑面积");
    }
    if (!kNatures.contains(value("nature"))) {
        return QStringLiteral("请选择房产性质");
    }
    if (!kPurposes.contains(value("purpose"))) {
        return QStringLiteral("请选择规划用途");
    }
    if (value("floor").trimmed().isEmpty() || value("floor").size() > 6) {
        return QStringLiteral("请输入所在楼层");
    }
    // Nothing of the address form is written until all its checks have passed. The city and
    // district names come from the table, not from the request, so they agree with their codes.
    record->insert(QStringLiteral("provinceid"), value("provinceid"));
    record->insert(QStringLiteral("provincename"), chosenCity[QStringLiteral("cityname")]);
    record->insert(QStringLiteral("citycode"), value("citycode"));
    record->insert(QStringLiteral("cityname"), districtName);
    record->insert(QStringLiteral("address"), value("address"));
    record->insert(QStringLiteral("area"), value("area"));
    record->insert(QStringLiteral("nature"), value("nature"));
    record->insert(QStringLiteral("purpose"), value("purpose"));
    record->insert(QStringLiteral("floor"), value("floor"));
    record->insert(QStringLiteral("imgs"), QJsonArray());
    return {};
}

// Works on its own copy, so the stored record keeps its relative paths. "h5/assess.html" gets the
// base address put in front, while anything already starting with "http" passes through unchanged.
QJsonObject DemoValuation::served(QJsonObject record) const {
    // The demo's own photos and pages are kept as paths: the service's address is known only
    // once it listens.
    const auto absolute = [this](const QString& address) {
        return address.startsWith(QLatin1String("http")) ? address : base() + address;
    };
    QJsonArray imgs;
    for (const QJsonValue& img : record.value(QStringLiteral("imgs")).toArray()) {
        imgs.append(absolute(img.toString()));
    }
    record.insert(QStringLiteral("imgs"), imgs);
    record.insert(QStringLiteral("kfurl"),
                  absolute(record.value(QStringLiteral("kfurl")).toString()));
    return record;
}

// Gives a request its defaults and takes the next code and cursor from the counters, starting at
// "PG20001" and "5000". Outcome fields begin as empty strings, so the keys are there before any
// outcome exists. add calls this before fill, so a refused request still uses up a code and leaves
// a gap in the numbering.
QJsonObject DemoValuation::newRecord(const QString& atype) {
    return {{QStringLiteral("acode"), QStringLiteral("PG%1").arg(nextCode_++)},
            {QStringLiteral("status"), QStringLiteral("1")},
            {QStringLiteral("statusname"), kRunningName},
            {QStringLiteral("ctime"),
             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
            {QStringLiteral("address"), QString()},
            {QStringLiteral("imgs"), QJsonArray()},
            {QStringLiteral("valuation"), QString()},
            {QStringLiteral("creditvalue"), QString()},
            {QStringLiteral("faildremarks"), QString()},
            {QStringLiteral("orderid"), QString()},
            {QStringLiteral("kfurl"), QStringLiteral("h5/assess.html")},
            {QStringLiteral("kefu"),
             QJsonObject{{QStringLiteral("dataurl"), QString()},
                         {QStringLiteral("citycode"), QStringLiteral("110000")},
                         {QStringLiteral("kf_team_code"), QStringLiteral("kf_2001_team")}}},
            {QStringLiteral("atype"), atype},
            {QStringLiteral("cursor"), QString::number(nextCursor_++)}};
}

Response DemoValuation::add(const RecordedRequest& request) {
    const QString userId = accounts_->signedInUser(request);
    const QString atype = request.queryValue(QStringLiteral("atype"));
    if (atype != QLatin1String("1") && atype != QLatin1String("2")) {
        return Response::envelope(kValuationRefused, QJsonValue(), QStringLiteral("评估类型错误"));
    }
    QJsonObject record = newRecord(atype);
    const QString error = fill(request, atype, &record);
    if (!error.isEmpty()) {
        return Response::envelope(kValuationRefused, QJsonValue(), error);
    }
    // Prepending keeps the list newest first, the order that paging in list depends on.
    records_[userId].prepend(record);
    return Response::envelope(0, QJsonObject{{QStringLiteral("acode"), record["acode"]}});
}

// Gives the position of a code in this user's list, or -1. Only that user's records are searched,
// so another user's code counts as not found in edit, detail and remove. The index holds only
// until the list next changes.
int DemoValuation::indexOf(const QString& userId, const QString& acode) const {
    const QList<QJsonObject>& mine = records_.value(userId);
    for (int i = 0; i < mine.size(); ++i) {
        if (mine[i].value(QStringLiteral("acode")).toString() == acode) {
            return i;
        }
    }
    return -1;
}

// Only a failed request may be corrected. It then runs again under its old code and cursor, in its
// old place in the list.
Response DemoValuation::edit(const RecordedRequest& request) {
    const QString userId = accounts_->signedInUser(request);
    const int index = indexOf(userId, request.queryValue(QStringLiteral("acode")));
    if (index < 0) {
        return Response::envelope(kValuationRefused, QJsonValue(),
                                  QStringLiteral("评估记录不存在"));
    }
    // This has to be a copy: fill may change it before it finds an error, and the stored record
    // must not take on half a correction.
    QJsonObject record = records_[userId][index];
    if (!isFailed(text(record, QStringLiteral("status")))) {
        return Response::envelope(kValuationRefused, QJsonValue(),
                                  QStringLiteral("只有评估失败的记录可以修改"));
    }
    // The type is read from the stored record, so a correction cannot switch between address and
    // photos.
    const QString error = fill(request, text(record, QStringLiteral("atype")), &record);
    if (!error.isEmpty()) {
        return Response::envelope(kValuationRefused, QJsonValue(), error);
    }
    // The name and the failure reason change together with the status; otherwise a running record
    // would still show why it had failed.
    record.insert(QStringLiteral("status"), QStringLiteral("1"));
    record.insert(QStringLiteral("statusname"), kRunningName);
    record.insert(QStringLiteral("faildremarks"), QString());
    records_[userId][index] = record;
    return Response::envelope(0, QJsonObject{{QStringLiteral("acode"), record["acode"]}});
}

// Filters the user's records first and then pages through what is left, so cursors are looked up
// among the filtered rows only.
Response DemoValuation::list(const RecordedRequest& request) {
    const QString userId = accounts_->signedInUser(request);
    const QString filter = request.queryValue(QStringLiteral("searchstatus"));
    bool ok = false;
    const int size = request.queryValue(QStringLiteral("size")).toInt(&ok);
    if (!ok || size <= 0) {
        return Response::envelope(kValuationRefused, QJsonValue(), QStringLiteral("参数错误"));
    }
    QList<QJsonObject> shown;
    for (const QJsonObject& record : records_.value(userId)) {
        if (matchesFilter(filter, text(record, QStringLiteral("status")))) {
            shown.append(record);
        }
    }
    const QString cursor = request.queryValue(QStringLiteral("cursor"));
    qsizetype from = 0;
    // Paging on starts after the row whose cursor was sent. With rows 5023, 5022 and 5021 and
    // "5022" sent, from becomes 2 and the page begins with 5021. A cursor not among the rows
    // leaves from at the end and gives an empty page. Without "history" or without a cursor the
    // page starts at the top.
    if (request.queryValue(QStringLiteral("action")) == QLatin1String("history") &&
        !cursor.isEmpty()) {
        from = shown.size();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (text(shown[i], QStringLiteral("cursor")) == cursor) {
                from = i + 1;
            }
        }
    }
    // Rows carry just these keys; the form's own fields, such as the area or the floor, appear
    // only in the detail.
    static const QStringList kRowKeys{
        QStringLiteral("acode"),     QStringLiteral("status"),      QStringLiteral("statusname"),
        QStringLiteral("ctime"),     QStringLiteral("address"),     QStringLiteral("imgs"),
        QStringLiteral("valuation"), QStringLiteral("creditvalue"), QStringLiteral("faildremarks"),
        QStringLiteral("orderid"),   QStringLiteral("kfurl"),       QStringLiteral("kefu"),
        QStringLiteral("atype"),     QStringLiteral("cursor")};
    QJsonArray rows;
    // The limit counts rows taken, not the index, so a page that starts in the middle can still be
    // full.
    for (qsizetype i = from; i < shown.size() && rows.size() < size; ++i) {
        QJsonObject row;
        for (const QString& key : kRowKeys) {
            row.insert(key, served(shown[i]).value(key));
        }
        rows.append(row);
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), rows}});
}

// Replies with the whole record plus two lists of steps, which are built for the reply and not
// stored. The first step is present for each status and "1" gets no second one. The steps show the
// creation time, the one time a record holds.
Response DemoValuation::detail(const RecordedRequest& request) {
    const QString userId = accounts_->signedInUser(request);
    const int index = indexOf(userId, request.queryValue(QStringLiteral("acode")));
    if (index < 0) {
        return Response::envelope(kValuationRefused, QJsonValue(),
                                  QStringLiteral("评估记录不存在"));
    }
    QJsonObject record = served(records_[userId][index]);
    const QString status = text(record, QStringLiteral("status"));
    QJsonArray steps{QJsonObject{{QStringLiteral("title"), QStringLiteral("提交评估")},
                                 {QStringLiteral("time"), record["ctime"]},
                                 {QStringLiteral("remarks"), QString()}}};
    if (status == QLatin1String("6")) {
        // The valuation is converted from its stored text to a number, while the credit value goes
        // out as the text itself.
        steps.append(QJsonObject{
            {QStringLiteral("title"), QStringLiteral("评估完成")},
            {QStringLiteral("time"), record["ctime"]},
            {QStringLiteral("remarks"), QString()},
            {QStringLiteral("extra"),
             QJsonArray{
                 QJsonObject{{QStringLiteral("title"), QStringLiteral("估值")},
                             {QStringLiteral("value"), record["valuation"].toString().toDouble()},
                             {QStringLiteral("unit"), QStringLiteral("万元")}},
                 QJsonObject{{QStringLiteral("title"), QStringLiteral("预授信值")},
                             {QStringLiteral("value"), record["creditvalue"]},
                             {QStringLiteral("unit"), QStringLiteral("万元")}}}}});
    } else if (status == QLatin1String("2") || status == QLatin1String("4")) {
        steps.append(QJsonObject{
            {QStringLiteral("title"), QStringLiteral("评估师审核中")},
            {QStringLiteral("time"), record["ctime"]},
            {QStringLiteral("remarks"), QStringLiteral("评估师正在核对房产信息，请耐心等待。")}});
    } else if (isFailed(status)) {
        steps.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("评估失败")},
                                 {QStringLiteral("time"), record["ctime"]},
                                 {QStringLiteral("remarks"), record["faildremarks"]}});
    }
    record.insert(QStringLiteral("proccess"), steps);
    record.insert(
        QStringLiteral("offlineproccess"),
        QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("预约面签")},
                               {QStringLiteral("content"),
                                QStringLiteral("客服将与您联系，约定面签时间与地点。")}},
                   QJsonObject{{QStringLiteral("title"), QStringLiteral("实地评估")},
                               {QStringLiteral("content"),
                                QStringLiteral("评估师上门查看房产，出具正式评估报告。")}}});
    return Response::envelope(0, record);
}

// Only finished or failed records can be deleted; "1", "2" and "4" are refused as still running.
Response DemoValuation::remove(const RecordedRequest& request) {
    const QString userId = accounts_->signedInUser(request);
    const int index = indexOf(userId, request.queryValue(QStringLiteral("acode")));
    if (index < 0) {
        return Response::envelope(kValuationRefused, QJsonValue(),
                                  QStringLiteral("评估记录不存在"));
    }
    const QString status = text(records_[userId][index], QStringLiteral("status"));
    if (status != QLatin1String("6") && !isFailed(status)) {
        return Response::envelope(kValuationRefused, QJsonValue(),
                                  QStringLiteral("评估中的记录不能删除"));
    }
    records_[userId].removeAt(index);
    return Response::envelope(0);
}

// Changes a record without going through a route and fills in what the new status shows: fixed
// figures of 320 and 210 for "6", a reason for a failure. An unknown user or code is ignored.
void DemoValuation::setStatus(const QString& userId, const QString& acode, const QString& status) {
    const int index = indexOf(userId, acode);
    if (index < 0) {
        return;
    }
    // Being a reference, this lets the inserts below change the stored record directly, with no
    // need to write it back.
    QJsonObject& record = records_[userId][index];
    record.insert(QStringLiteral("status"), status);
    record.insert(QStringLiteral("statusname"), statusName(status));
    if (status == QLatin1String("6")) {
        record.insert(QStringLiteral("valuation"), QStringLiteral("320"));
        record.insert(QStringLiteral("creditvalue"), QStringLiteral("210"));
    } else if (isFailed(status)) {
        record.insert(QStringLiteral("faildremarks"),
                      QStringLiteral("房本照片不清晰，请重新拍摄。"));
    }
}

// Replaces the user's whole list with generated records. Their variety is derived from the index
// i, so the same mix comes out each time and only the dates, codes and cursors depend on when it
// runs.
void DemoValuation::seed(const QString& userId) {
    if (userId.isEmpty()) {
        return;
    }
    // Oldest first, so the first is at the end of the list: every status, with and without
    // photos (one with six), with and without an order, one without a group of its own and one
    // with a long failure reason.
    static const char* const kStatuses = "126345";
    QList<QJsonObject> mine;
    for (int i = 0; i < kDemoRecordCount; ++i) {
        // i % 6 walks through the string, so with 24 records each status comes up four times: "6"
        // falls on i = 2, 8, 14 and 20.
        const QString status = QString(QLatin1Char(kStatuses[i % 6]));
        // Photo records are i = 1, 5, 9, 13, 17 and 21, plus 8 and 20, which adds two finished
        // ones.
        const bool photos = i % 4 == 1 || i == 8 || i == 20;
        QJsonObject record = newRecord(photos ? QStringLiteral("2") : QStringLiteral("1"));
        // Moves the time set by newRecord into the past: i = 0 lies 24 days back and i = 23 one
        // day, so the dates follow the order of the list.
        record.insert(QStringLiteral("ctime"), QDateTime::currentDateTime()
                                                   .addDays(-(kDemoRecordCount - i))
                                                   .toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        if (photos) {
            QJsonArray imgs;
            // Record 8 gets all six pictures, more than fill would accept from a form. The others
            // get one to three: i = 5 gives 1 + 5 % 3 = 3.
            const int count = i == 8 ? kPhotoCount : 1 + i % 3;
            for (int p = 1; p <= count; ++p) {
                // mid(1) drops the leading slash, because served joins the path to a base address
                // that should already end in one.
                imgs.append(kPhotoPath.arg(p).mid(1));
            }
            record.insert(QStringLiteral("imgs"), imgs);
            record.insert(QStringLiteral("zonename"), QStringLiteral("阳光花园"));
            record.insert(QStringLiteral("remarks"), QStringLiteral("房本共%1页").arg(count));
        } else {
            record.insert(QStringLiteral("provinceid"), QStringLiteral("110000"));
            record.insert(QStringLiteral("provincename"), QStringLiteral("北京市"));
            record.insert(QStringLiteral("citycode"), QStringLiteral("110105"));
            record.insert(QStringLiteral("cityname"), QStringLiteral("朝阳区"));
            // For i = 2 the address has the numbers 82 and 3, and the area below is 60 + 2 * 7.5 =
            // 75.
            record.insert(
                QStringLiteral("address"),
                QStringLiteral("北京市朝阳区建国路%1号院%2号楼").arg(80 + i).arg(1 + i % 9));
            record.insert(QStringLiteral("area"), QString::number(60 + i * 7.5));
            record.insert(QStringLiteral("nature"), kNatures.value(i % kNatures.size()));
            record.insert(QStringLiteral("purpose"), kPurposes.value(i % kPurposes.size()));
            record.insert(QStringLiteral("floor"), QString::number(1 + i % 20));
            record.insert(QStringLiteral("zonename"), QStringLiteral("建国里"));
            record.insert(QStringLiteral("remarks"), QStringLiteral("平层，南北通透"));
        }
        record.insert(QStringLiteral("status"), status);
        record.insert(QStringLiteral("statusname"), statusName(status));
        if (status == QLatin1String("6")) {
            record.insert(QStringLiteral("valuation"), QString::number(280 + i * 10));
            record.insert(QStringLiteral("creditvalue"), QString::number(190 + i * 5));
            // Every other valued request has become a loan order.
            if (i % 12 == 2) {
                // Of the finished records only i = 2 and 14 leave 2 when divided by 12. Padding to
                // two digits makes their ids "1002" and "1014".
                record.insert(QStringLiteral("orderid"),
                              QStringLiteral("10%1").arg(i, 2, 10, QLatin1Char('0')));
            }
        } else if (isFailed(status)) {
            record.insert(QStringLiteral("faildremarks"),
                          i == 9
                              ? QStringLiteral(
                                    "房本照片不清晰，且房产地址与房本登记信息不一致，请核对房本上的"
                                    "坐落地址、建筑面积和规划用途后重新提交评估申请，如有疑问"
                                    "请联系客服。")
                              : QStringLiteral("地址信息不完整"));
        }
        if (i == 20) {
            // The nested object is a copy, so the changed one has to be inserted again to take
            // effect.
            QJsonObject kefu = record["kefu"].toObject();
            kefu.insert(QStringLiteral("kf_team_code"), QString());
            record.insert(QStringLiteral("kefu"), kefu);
        }
        // The loop runs from oldest to newest, so prepending leaves i = 23 in front, as records_
        // requires.
        mine.prepend(record);
    }
    records_.insert(userId, mine);
}

}  // namespace sandbox
