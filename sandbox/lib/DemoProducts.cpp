/*
 * Holds a fixed loan product catalogue and answers the list, detail, commission and category
 * requests, along with logos and product pages. The constructor turns the kSeeds table into JSON
 * records in products_, and the shown methods only read them afterwards. handle() picks the method
 * by path; most replies start from find() or filtered() and copy a record before adding addresses.
 * attach() supplies the server whose URL goes into those addresses, so it should run before
 * requests are answered. Amounts are 万 in the table, 1/100 yuan in records and requests, and yuan
 * in the commission formula.
 */
#include "sandbox/lib/DemoProducts.h"

#include <QtMath>

#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace {

constexpr int kProductRefused = 1;
// Both patterns begin with a slash because they are also the paths the server matches; base()
// drops its own trailing slash to fit.
const QString kLogoPath = QStringLiteral("/static/products/logo_%1.png");
const QString kPagePath = QStringLiteral("/h5/product/%1.html");
const QString kTypesPath = QStringLiteral("/quick2/getproducttype");

// Rows are filled by position, so inserting or moving a field means changing every row of kSeeds.
// The constructor decides for each text whether it is read as UTF-8 or Latin-1, and a field that
// gains Chinese text must be read as UTF-8.
struct Seed {
    const char* num;
    const char* title;
    const char* catbigname;
    const char* catbigk;
    const char* catsmallk;
    const char* cpname;
    const char* productCp;
    const char* gongshi;
    int applytotal;
    int pv;
    const char* tags;  // separated by ","
    // In 万, that is 10,000 yuan; the constructor multiplies by 1,000,000 to get 1/100 yuan, so 0.3
    // becomes 300000.
    double minWan;
    double maxWan;  // 0: no upper bound
    // In spite of the name this counts the unit that loantype sets: 1007 runs from 5 to 30 days
    // and 1004 from 1 to 5 years.
    int minmonth;
    int maxmonth;
    const char* loantype;  // "1" days, "2" months, other years
    // "1" means the product has no deal rate: no bonus is paid for it, and calcrebate reports an
    // empty lowest rate.
    const char* iscp;
    // The same switch for the service-fee rate.
    const char* isservice;
    // The lowest deal rate in per cent, kept as text. It is empty in the rows whose iscp is "1",
    // as scp is where isservice is "1".
    const char* cp;
    const char* scp;
    bool recommended;
    double baseRate;  // per cent of the amount
    bool breakdown;   // false: an empty "rebatedetail"
};

// "1" + "4" (0.3-5万 over three years) finds nothing.
const Seed kSeeds[DemoProducts::kProductCount] = {
    {"1001",
     "房抵贷-优享",
     "房产抵押",
     "fangdi",
     "fd_yz",
     "平安银行",
     "0.68%",
     "按放款金额返佣",
     12345,
     56789,
     "放款快,利率低",
     50,
     1000,
     6,
     120,
     "2",
     "0",
     "0",
     "0.68",
     "0.50",
     true,
     0.60,
     true},
    {"1002",
     "信用贷-工薪",
     "信用贷款",
     "xinyong",
     "xy_gx",
     "招商银行",
     "1.2%",
     "按放款金额返佣",
     8021,
     30112,
     "秒批,无抵押,线上办理,随借随还,额度高,门槛低",
     0.3,
     30,
     3,
     36,
     "2",
     "0",
     "0",
     "1.20",
     "0.80",
     true,
     1.00,
     true},
    {"1003", "车抵贷-快批", "车辆抵押", "chedi", "cd_yz", "中安信", "1.5%", "按放款金额返佣",
     5230,   18400,         "当天放款", 3,       100,     1,        36,     "2",
     "1",    "0",           "",         "0.60",  true,    0.80,     true},
    {"1004",     "房抵贷-二抵通",
     "房产抵押", "fangdi",
     "fd_ez",    "民生银行",
     "0.85%",    "按年化返佣",
     960,        4410,
     "",         20,
     500,        1,
     5,          "3",
     "0",        "0",
     "0.90",     "0.40",
     false,      0.50,
     true},
    {"1005",
     "信用贷-生意通",
     "信用贷款",
     "xinyong",
     "xy_sy",
     "微众银行",
     "0.05%",
     "按日返佣",
     310,
     2208,
     "按日计息,随借随还",
     5,
     50,
     7,
     30,
     "1",
     "1",
     "1",
     "",
     "",
     true,
     0.30,
     true},
    {"1006",       "企业贷-经营宝",
     "企业贷款",   "qiye",
     "",           "浦发银行",
     "0.75%",      "按放款金额返佣",
     77,           901,
     "企业主专享", 50,
     2000,         12,
     60,           "2",
     "0",          "0",
     "0.75",       "0.35",
     false,        0.40,
     false},
    {"1007",     "过桥-垫资快线",
     "过桥垫资", "guoqiao",
     "",         "快线资本",
     "0.1%",     "按日返佣",
     1420,       6600,
     "无上限",   100,
     0,          5,
     30,         "1",
     "0",        "1",
     "0.10",     "",
     true,       0.20,
     true},
    {"1008",
     "车抵贷-押车宝",
     "车辆抵押",
     "chedi",
     "cd_yc",
     "易鑫金融",
     "1.8%",
     "按放款金额返佣",
     2100,
     9100,
     "不押证,押车",
     1,
     50,
     1,
     24,
     "2",
     "0",
     "0",
     "1.80",
     "1.00",
     false,
     0.90,
     true},
    {"1009",
     "信用贷-白领通",
     "信用贷款",
     "xinyong",
     "xy_gx",
     "中信银行",
     "0.98%",
     "按放款金额返佣",
     4410,
     20030,
     "白领专享,线上办理",
     1,
     50,
     6,
     36,
     "2",
     "0",
     "0",
     "0.98",
     "0.60",
     true,
     0.70,
     true},
    {"1010",     "房抵贷-经营贷",
     "房产抵押", "fangdi",
     "fd_yz",    "工商银行",
     "0.58%",    "按年化返佣",
     603,        2890,
     "",         100,
     3000,       1,
     20,         "3",
     "0",        "0",
     "0.58",     "0.30",
     false,      0.45,
     true},
    {"1011",
     "信用贷-公积金贷",
     "信用贷款",
     "xinyong",
     "xy_gx",
     "建设银行",
     "0.72%",
     "按放款金额返佣",
     15873,
     70211,
     "公积金,低息",
     1,
     80,
     12,
     36,
     "2",
     "0",
     "0",
     "0.72",
     "0.45",
     false,
     0.55,
     true},
    {"1012",       "企业贷-税金贷",
     "企业贷款",   "qiye",
     "",           "宁波银行",
     "0.88%",      "按放款金额返佣",
     822,          3705,
     "纳税满两年", 10,
     300,          6,
     36,           "2",
     "0",          "0",
     "0.88",       "0.50",
     false,        0.60,
     true},
    {"1013",
     "车抵贷-押证贷",
     "车辆抵押",
     "chedi",
     "cd_yz",
     "平安银行",
     "1.3%",
     "按放款金额返佣",
     1234,
     5678,
     "押证不押车,当天放款,额度高",
     2,
     80,
     3,
     36,
     "2",
     "0",
     "0",
     "1.30",
     "0.70",
     false,
     0.85,
     true},
    {"1014", "房抵贷-赎楼贷", "房产抵押", "fangdi", "fd_ez", "华夏银行", "0.06%", "按日返佣", 233,
     1009,   "赎楼专用",      50,         800,      10,      90,         "1",     "0",        "0",
     "0.06", "0.03",          false,      0.25,     true},
    {"1015",       "信用贷-保单贷",
     "信用贷款",   "xinyong",
     "xy_sy",      "光大银行",
     "1.1%",       "按放款金额返佣",
     3012,         11888,
     "有保单即可", 1,
     60,           12,
     36,           "2",
     "0",          "0",
     "1.10",       "0.70",
     false,        0.75,
     true},
    {"1016",     "企业贷-发票贷",
     "企业贷款", "qiye",
     "",         "兴业银行",
     "0.95%",    "按放款金额返佣",
     455,        2001,
     "",         5,
     200,        3,
     12,         "2",
     "0",        "0",
     "0.95",     "0.55",
     false,      0.65,
     true},
    {"1017", "过桥-转贷通", "过桥垫资", "guoqiao", "",    "快线资本", "0.12%", "按日返佣",
     980,    4321,          "续贷过桥", 50,        2000,  3,          60,      "1",
     "0",    "0",           "0.12",     "0.08",    false, 0.22,       true},
    {"1018",     "信用贷-闪电贷",
     "信用贷款", "xinyong",
     "xy_gx",    "马上金融",
     "1.6%",     "按放款金额返佣",
     6600,       25000,
     "秒批",     0.5,
     20,         1,
     12,         "2",
     "0",        "0",
     "1.60",     "0.90",
     true,       0.95,
     true},
};

// A tiny purple PNG: the served logos only need to be real images.
QByteArray logoImage() {
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGOolrpJEmIY1TCqYfhqAAA14G4QIh"
        "62QgAAAABJRU5ErkJggg==");
}

// Lets callers treat a field alike whether it is stored as text or as a number: 0.6 gives "0.6". A
// missing field gives an empty string, which then converts to 0.
QString text(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? QString::number(v.toDouble(), 'f', -1) : v.toString();
}

// The amount bands of "moneytype", in 万; the last has no upper end.
bool amountMatches(const QString& moneytype, double minWan, double maxWan) {
    struct Band {
        double from, to;
    };
    // A "to" of 0 stands for no upper end, the same convention as a product's maxWan.
    static const Band kBands[] = {{0.3, 5}, {5, 50}, {50, 500}, {500, 0}};
    bool ok = false;
    const int type = moneytype.toInt(&ok);
    // This check also protects the array index below, which is the type less one.
    if (!ok || type < 1 || type > 4) {
        return true;  // "", "0": every amount
    }
    const Band band = kBands[type - 1];
    // The test is whether two ranges overlap, with both ends included, so touching is enough.
    // Product 1005, from 5 to 50万, is found in band 1 (5 <= 5), band 2 and band 3 (50 >= 50), but
    // not in band 4.
    const bool belowTop = band.to == 0 || minWan <= band.to;
    const bool aboveBottom = maxWan == 0 || maxWan >= band.from;
    return belowTop && aboveBottom;
}

// Brings all terms to days so that one set of bands fits them. Months count 30 days and years 365,
// so 36 months are 1080 days while 3 years are 1095.
int daysOf(int count, const QString& loantype) {
    if (loantype == QLatin1String("1")) {
        return count;
    }
    return loantype == QLatin1String("2") ? count * 30 : count * 365;
}

// The term bands of "monthtype", in days [from, to); "5" is the shortest.
bool termMatches(const QString& monthtype, int minDays, int maxDays) {
    // Neighbouring bands share their border days, so a term of exactly 30 days falls into both "5"
    // and "1". The third band ends before 1096, so that 3 years (1095 days) still belong to it.
    int from = 0;
    int to = 0;
    if (monthtype == QLatin1String("5")) {
        from = 1, to = 31;
    } else if (monthtype == QLatin1String("1")) {
        from = 30, to = 91;
    } else if (monthtype == QLatin1String("2")) {
        from = 90, to = 366;
    } else if (monthtype == QLatin1String("3")) {
        from = 365, to = 1096;
    } else if (monthtype == QLatin1String("4")) {
        // 1 << 30 acts as no upper end and still fits an int.
        from = 1096, to = 1 << 30;
    } else {
        // An empty or unknown value sets no limit on the term.
        return true;
    }
    // Again an overlap test, but "to" itself is outside the band. Product 1002 runs from 3 to 36
    // months, 90 to 1080 days: it matches "1" (90 < 91), "2" and "3", but not "5" (90 is not below
    // 31) or "4" (1080 is below 1096).
    return minDays < to && maxDays >= from;
}

QString money2(double v) {
    return QString::number(v, 'f', 2);
}

// The commission of an amount (yuan) at rates cp / scp over the lowest ones.
QJsonObject commission(const QJsonObject& p, double yuan, double cp, double scp, double lcp,
                       double lscp) {
    // For product 1001 and 500,000 yuan at a base rate of 0.60 this is 3000.
    const double base = yuan * p.value(QLatin1String("baserate")).toDouble() / 100;
    const bool noCp = text(p, "iscp") == QLatin1String("1");
    const bool noScp = text(p, "isservice") == QLatin1String("1");
    // Half of what the chosen rate earns above the lowest one goes to the consultant: 0.88 against
    // 0.68 on 500,000 yuan gives 0.2 * 5000 * 0.5 = 500. qMax keeps a rate below the lowest from
    // reducing the commission.
    const double cpBonus = noCp ? 0 : qMax(0.0, cp - lcp) * yuan / 100 * 0.5;
    const double scpBonus = noScp ? 0 : qMax(0.0, scp - lscp) * yuan / 100 * 0.5;
    QJsonArray detail;
    // Without a breakdown the list stays empty, yet "money" below is still the full sum.
    if (p.value(QLatin1String("breakdown")).toBool()) {
        detail.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("基础佣金")},
                                  {QStringLiteral("money"), money2(base)},
                                  {QStringLiteral("unit"), QStringLiteral("元")}});
        // The row depends on whether the product has the rate, not on the bonus, so a bonus of
        // "0.00" is still listed.
        if (!noCp) {
            detail.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("利率奖励")},
                                      {QStringLiteral("money"), money2(cpBonus)},
                                      {QStringLiteral("unit"), QStringLiteral("元")}});
        }
        if (!noScp) {
            detail.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("手续费奖励")},
                                      {QStringLiteral("money"), money2(scpBonus)},
                                      {QStringLiteral("unit"), QStringLiteral("元")}});
        }
    }
    // The sum is rounded once from the exact parts, so it can differ by a cent from the rounded
    // parts added up.
    return QJsonObject{{QStringLiteral("money"), money2(base + cpBonus + scpBonus)},
                       {QStringLiteral("rebatedetail"), detail}};
}

// Amounts from 100万 (in 1/100 yuan) ask for rates 0.2 higher.
double raisedMinimum(const QString& rate, double iMoney) {
    // The limit is 100,000,000 hundredths, or 1,000,000 yuan, and is included. From there on a
    // lowest rate of "0.68" becomes 0.88; just below it stays 0.68.
    return rate.toDouble() + (iMoney >= 100000000.0 ? 0.2 : 0.0);
}

}  // namespace

// Fills products_ in the order of kSeeds. That order is also the order of the lists, and paging
// relies on it.
DemoProducts::DemoProducts() {
    // Cursors count down, from 500 for the first product to 483 for the last, so later rows have
    // lower ones.
    int cursor = 500;
    for (const Seed& s : kSeeds) {
        QJsonArray tags;
        // Skipping empty parts gives a product without tags an empty array and not one blank tag.
        for (const QString& t : QString::fromUtf8(s.tags).split(u',', Qt::SkipEmptyParts)) {
            tags.append(QJsonObject{{QStringLiteral("title"), t}});
        }
        const QString num = QString::fromLatin1(s.num);
        // Counts, bounds and rates are stored as text, which is why the methods below read them
        // through text(). "baserate" and "breakdown" keep their number and bool types; they serve
        // the commission formula and are taken out before a detail reply. The bounds are 64-bit
        // because 3000万 is 3,000,000,000 in 1/100 yuan, beyond a 32-bit int. Rounding them keeps a
        // fraction such as 0.3 from ending one unit short.
        QJsonObject p{
            {QStringLiteral("productnum"), num},
            {QStringLiteral("title"), QString::fromUtf8(s.title)},
            {QStringLiteral("catbigname"), QString::fromUtf8(s.catbigname)},
            {QStringLiteral("catbigk"), QString::fromLatin1(s.catbigk)},
            {QStringLiteral("catsmallk"), QString::fromLatin1(s.catsmallk)},
            {QStringLiteral("cpname"), QString::fromUtf8(s.cpname)},
            {QStringLiteral("product_cp"), QString::fromLatin1(s.productCp)},
            {QStringLiteral("gongshi"), QString::fromUtf8(s.gongshi)},
            {QStringLiteral("applytotal"), QString::number(s.applytotal)},
            {QStringLiteral("pv"), QString::number(s.pv)},
            {QStringLiteral("tags"), tags},
            // Bounds in 1/100 yuan, as the service sends them.
            {QStringLiteral("minrange"), QString::number(qint64(qRound64(s.minWan * 1000000)))},
            {QStringLiteral("maxrange"), QString::number(qint64(qRound64(s.maxWan * 1000000)))},
            {QStringLiteral("minmonth"), QString::number(s.minmonth)},
            {QStringLiteral("maxmonth"), QString::number(s.maxmonth)},
            {QStringLiteral("loantype"), QString::fromLatin1(s.loantype)},
            {QStringLiteral("iscp"), QString::fromLatin1(s.iscp)},
            {QStringLiteral("isservice"), QString::fromLatin1(s.isservice)},
            {QStringLiteral("cp"), QString::fromLatin1(s.cp)},
            {QStringLiteral("scp"), QString::fromLatin1(s.scp)},
            {QStringLiteral("isrecommend"),
             s.recommended ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("cursor"), QString::number(cursor--)},
            {QStringLiteral("baserate"), s.baseRate},
            {QStringLiteral("breakdown"), s.breakdown},
            {QStringLiteral("kefu"),
             QJsonObject{{QStringLiteral("kf_team_code"),
                          QStringLiteral("kf_") + QString::fromLatin1(s.catbigk)}}},
            // The same groups a declaration asks for, so a declared order edits with its photos.
            {QStringLiteral("imgverify"), photoGroups()},
        };
        products_.append(p);
    }
}

// Lists each path handle() knows for the catalogue, with a page for every product, so a new row in
// kSeeds needs no change here.
QStringList DemoProducts::paths() const {
    QStringList list{QStringLiteral("/product2/list"),        QStringLiteral("/product2/detail"),
                     QStringLiteral("/product2/calcrebate"),  kTypesPath,
                     QStringLiteral("/quick2/productsearch"), kLogoPath.arg(kBrokenLogoProduct)};
    for (const QJsonObject& p : products_) {
        const QString num = text(p, "productnum");
        // The path of this logo is already in the list above, so that handle() receives the
        // request and can answer 404; the test avoids listing it twice.
        if (num != kBrokenLogoProduct) {
            list.append(kLogoPath.arg(num));
        }
        list.append(kPagePath.arg(num));
    }
    return list;
}

void DemoProducts::attach(DemoService& service) {
    // Just the pointer is kept, so the service must outlive this object. The catalogue needs no
    // service, as the constructor has already filled it.
    service_ = &service;
}

QString DemoProducts::base() const {
    QString url =
        service_ && service_->server() ? service_->server()->baseUrl().toString() : QString();
    // The path patterns start with a slash, so one at the end of the URL would give a double slash
    // in every address.
    if (url.endsWith(u'/')) {
        url.chop(1);
    }
    return url;
}

// The pointer leads into products_ and is good as long as that list is not changed; null means an
// unknown number. Callers that alter a record copy it first.
const QJsonObject* DemoProducts::find(const QString& productnum) const {
    for (const QJsonObject& p : products_) {
        if (text(p, "productnum") == productnum) {
            return &p;
        }
    }
    return nullptr;
}

// Written out by hand and not derived from the products, so a category added to kSeeds has to be
// added here too. Each "k" must equal the catbigk or catsmallk of the products, because clients
// send it back as a filter.
QJsonArray DemoProducts::productTypes() {
    const auto sub = [](const char* k, const char* name, int typeId) {
        return QJsonObject{{QStringLiteral("k"), QString::fromLatin1(k)},
                           {QStringLiteral("name"), QString::fromUtf8(name)},
                           {QStringLiteral("typeid"), QString::number(typeId)}};
    };
    // A sub-type's "typeid" picks the declaration's rate: "1" none, "2" the deal rate, any other
    // the service-fee rate.
    QJsonObject fangdi = sub("fangdi", "房产抵押", 1);
    // Without these entries the sub-categories could not be chosen, although the products would
    // still carry them.
    fangdi.insert(QStringLiteral("subdata"),
                  QJsonArray{sub("fd_yz", "一押", 2), sub("fd_ez", "二押", 2)});
    QJsonObject xinyong = sub("xinyong", "信用贷款", 2);
    xinyong.insert(QStringLiteral("subdata"),
                   QJsonArray{sub("xy_gx", "工薪贷", 3), sub("xy_sy", "生意贷", 3)});
    QJsonObject chedi = sub("chedi", "车辆抵押", 3);
    chedi.insert(QStringLiteral("subdata"),
                 QJsonArray{sub("cd_yz", "押证", 1), sub("cd_yc", "押车", 2)});
    QJsonObject qiye = sub("qiye", "企业贷款", 4);
    qiye.insert(QStringLiteral("subdata"), QJsonArray());  // an empty list of sub-types
    return QJsonArray{fangdi, xinyong, chedi, qiye, sub("guoqiao", "过桥垫资", 5)};  // no list
}

// An unknown number gives an empty object, which handle() turns into a refusal.
QJsonObject DemoProducts::detail(const QString& productnum) const {
    const QJsonObject* p = find(productnum);
    if (!p) {
        return {};
    }
    // A copy, because addresses are added and internal fields removed below while the catalogue
    // must stay as it is.
    QJsonObject record = *p;
    const QString b = base();
    const QString logo = b + kLogoPath.arg(productnum);
    const QString page = b + kPagePath.arg(productnum);
    record.insert(QStringLiteral("logo"), logo);
    record.insert(QStringLiteral("htmlurl"), page);
    record.insert(QStringLiteral("share"),
                  QJsonObject{{QStringLiteral("url"), page},
                              {QStringLiteral("content"),
                               QStringLiteral("推荐一款贷款产品：") + text(*p, "title")},
                              {QStringLiteral("icon"), logo}});
    const double minMoney = text(*p, "minrange").toDouble();
    // The commission shown is that of the smallest amount at the lowest rates. Each rate is passed
    // as its own minimum, so both bonuses are 0 and the base remains: 500,000 yuan at 0.60 give
    // "3000.00" for product 1001. The division turns 1/100 yuan into yuan. The prefix is needed
    // because the member function of the same name hides the free one.
    const QJsonObject c = sandbox::commission(*p, minMoney / 100, text(*p, "cp").toDouble(),
                                              text(*p, "scp").toDouble(), text(*p, "cp").toDouble(),
                                              text(*p, "scp").toDouble());
    record.insert(QStringLiteral("money"), c.value(QLatin1String("money")));
    record.insert(QStringLiteral("rebatedetail"), c.value(QLatin1String("rebatedetail")));
    // These two are inputs of the formula and not part of the reply.
    record.remove(QStringLiteral("baserate"));
    record.remove(QStringLiteral("breakdown"));
    return record;
}

// A list row carries just the named fields, so a new field in the records does not appear in lists
// until it is added here. productSearch() starts from the same row and adds to it.
QJsonObject DemoProducts::listEntry(const QJsonObject& product) const {
    QJsonObject entry;
    for (const char* key : {"productnum", "title", "applytotal", "pv", "product_cp", "cpname",
                            "gongshi", "tags", "cursor", "cp", "scp"}) {
        entry.insert(QLatin1String(key), product.value(QLatin1String(key)));
    }
    entry.insert(QStringLiteral("logo"), base() + kLogoPath.arg(text(product, "productnum")));
    return entry;
}

// All conditions must hold, and an empty category sets none. The catalogue order is kept, so
// cursors still fall from row to row, as list() needs.
QList<QJsonObject> DemoProducts::filtered(const QString& moneytype, const QString& monthtype,
                                          const QString& catbigk, const QString& catsmallk,
                                          bool recommendedOnly) const {
    QList<QJsonObject> out;
    for (const QJsonObject& p : products_) {
        const QString loantype = text(p, "loantype");
        // Dividing by 1,000,000 turns the stored bounds back into 万, the unit of the bands. A
        // maximum of 0 stays 0 and still means no upper bound.
        const bool match = amountMatches(moneytype, text(p, "minrange").toDouble() / 1000000,
                                         text(p, "maxrange").toDouble() / 1000000) &&
                           termMatches(monthtype, daysOf(text(p, "minmonth").toInt(), loantype),
                                       daysOf(text(p, "maxmonth").toInt(), loantype)) &&
                           (catbigk.isEmpty() || text(p, "catbigk") == catbigk) &&
                           (catsmallk.isEmpty() || text(p, "catsmallk") == catsmallk) &&
                           (!recommendedOnly || text(p, "isrecommend") == QLatin1String("1"));
        if (match) {
            out.append(p);
        }
    }
    return out;
}

Response DemoProducts::list(const RecordedRequest& request) const {
    const QList<QJsonObject> all =
        filtered(request.queryValue(QStringLiteral("moneytype")),
                 request.queryValue(QStringLiteral("monthtype")),
                 request.queryValue(QStringLiteral("catbigk")),
                 request.queryValue(QStringLiteral("catsmallk")),
                 request.queryValue(QStringLiteral("isrecommend")) == QLatin1String("1"));
    bool ok = false;
    int size = request.queryValue(QStringLiteral("size")).toInt(&ok);
    // A missing, unreadable, zero or negative size falls back to 6 rows and is not refused.
    if (!ok || size <= 0) {
        size = 6;
    }
    qsizetype from = 0;
    const QString cursor = request.queryValue(QStringLiteral("cursor"));
    // Only "history" continues after a cursor; any other action starts at the top. Without
    // filters, cursor 498 is product 1003 at index 2, so size 2 returns 1004 and 1005. The search
    // runs over the filtered rows, so a cursor from a list with other filters may not be found,
    // and the page is then empty.
    if (request.queryValue(QStringLiteral("action")) == QLatin1String("history")) {
        from = all.size();  // an unknown cursor: nothing after it
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (text(all.at(i), "cursor") == cursor) {
                from = i + 1;
                break;
            }
        }
    }
    QJsonArray page;
    for (qsizetype i = from; i < all.size() && page.size() < size; ++i) {
        page.append(listEntry(all.at(i)));
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), page}});
}

Response DemoProducts::calcrebate(const RecordedRequest& request) const {
    const QJsonObject* p = find(request.queryValue(QStringLiteral("productnum")));
    if (!p) {
        return Response::envelope(kProductRefused, QJsonValue(), QStringLiteral("产品不存在"));
    }
    bool moneyOk = false;
    bool termOk = false;
    const double iMoney = request.queryValue(QStringLiteral("i_money")).toDouble(&moneyOk);
    const int term = request.queryValue(QStringLiteral("i_deadline")).toInt(&termOk);
    const double minMoney = text(*p, "minrange").toDouble();
    const double maxMoney = text(*p, "maxrange").toDouble();
    // The bounds give way by half of 1/100 yuan, so an amount that is off by a rounding error at
    // the edge is still accepted. A maximum of 0 sets no upper limit.
    if (!moneyOk || iMoney < minMoney - 0.5 || (maxMoney > 0 && iMoney > maxMoney + 0.5)) {
        return Response::envelope(kProductRefused, QJsonValue(),
                                  QStringLiteral("贷款金额超出产品范围"));
    }
    // The term is compared in the product's own unit without conversion: "5" means five years for
    // product 1004 and five days for 1007.
    if (!termOk || term < text(*p, "minmonth").toInt() || term > text(*p, "maxmonth").toInt()) {
        return Response::envelope(kProductRefused, QJsonValue(),
                                  QStringLiteral("贷款期限超出产品范围"));
    }
    // A rate that is missing or unreadable converts to 0, which is below or at the minimum, so it
    // adds no bonus and causes no refusal.
    return Response::envelope(0, commission(text(*p, "productnum"), iMoney,
                                            request.queryValue(QStringLiteral("cp")).toDouble(),
                                            request.queryValue(QStringLiteral("scp")).toDouble()));
}

// Wraps the free function: it finds the product, works out the lowest rates for this amount and
// reports them with the result. Product 1001 at 1,000,000 yuan with rates 0.98 and 0.70 has
// minimums 0.88 and 0.70, so the sum is 6000 + 500 + 0 = "6500.00". Amount and term are not
// checked here; calcrebate() does that before calling. An unknown number gives an empty object.
QJsonObject DemoProducts::commission(const QString& productnum, double iMoney, double cp,
                                     double scp) const {
    const QJsonObject* p = find(productnum);
    if (!p) {
        return {};
    }
    const bool noCp = text(*p, "iscp") == QLatin1String("1");
    const bool noScp = text(*p, "isservice") == QLatin1String("1");
    const double lcp = noCp ? 0 : raisedMinimum(text(*p, "cp"), iMoney);
    const double lscp = noScp ? 0 : raisedMinimum(text(*p, "scp"), iMoney);
    QJsonObject data = sandbox::commission(*p, iMoney / 100, cp, scp, lcp, lscp);
    // Empty text says that the product has no such rate, which "0.00" would not.
    data.insert(QStringLiteral("lcp"), noCp ? QString() : money2(lcp));
    data.insert(QStringLiteral("lscp"), noScp ? QString() : money2(lscp));
    return data;
}

// The order of the tests matters for the logos, where one exact path must come before the general
// prefix.
Response DemoProducts::handle(const RecordedRequest& request) {
    const QString path = request.path;
    if (path == QLatin1String("/product2/list")) {
        return list(request);
    }
    if (path == kTypesPath) {
        return Response::envelope(0, QJsonObject{{QStringLiteral("list"), productTypes()}});
    }
    if (path == QLatin1String("/product2/detail")) {
        const QString num = request.queryValue(QStringLiteral("productnum"));
        // Tested before the catalogue, so this number is refused with its own message whether or
        // not such a product exists.
        if (num == kRefusedProduct) {
            return Response::envelope(kProductRefused, QJsonValue(), kRefusedMessage);
        }
        const QJsonObject record = detail(num);
        return record.isEmpty()
                   ? Response::envelope(kProductRefused, QJsonValue(), QStringLiteral("产品不存在"))
                   : Response::envelope(0, record);
    }
    if (path == QLatin1String("/product2/calcrebate")) {
        return calcrebate(request);
    }
    if (path == QLatin1String("/quick2/productsearch")) {
        return productSearch(request);
    }
    // Must stay above the prefix test, which would otherwise answer this path with an image.
    if (path == kLogoPath.arg(kBrokenLogoProduct)) {
        return Response::raw("not found", "text/plain", 404);
    }
    // The number is not looked up, so any path with this prefix gets the same image.
    if (path.startsWith(QLatin1String("/static/products/logo_"))) {
        return Response::raw(logoImage(), "image/png");
    }
    for (const QJsonObject& p : products_) {
        if (path == kPagePath.arg(text(p, "productnum"))) {
            // Catalogue text is escaped before it enters the page; the finished title then serves
            // both the heading and the page title.
            const QString title = text(p, "title").toHtmlEscaped();
            QString body = QStringLiteral("<h2>%1</h2><p>机构：%2</p><p>返佣方式：%3</p>")
                               .arg(title, text(p, "cpname").toHtmlEscaped(),
                                    text(p, "gongshi").toHtmlEscaped());
            for (int i = 1; i <= 6; ++i) {
                body += QStringLiteral(
                            "<h3>产品说明 %1</h3><p>申请条件、所需材料与放款流程，"
                            "请以机构审批为准。</p>")
                            .arg(i);
            }
            // Both values are filled in by one arg() call, so a percent sign followed by a digit
            // in the title or body is not taken for a place to fill.
            return Response::raw(QStringLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head>"
                                                "<meta charset=\"utf-8\"><title>%1</title></head>"
                                                "<body>%2</body></html>")
                                     .arg(title, body)
                                     .toUtf8(),
                                 "text/html; charset=utf-8");
        }
    }
    // Paths that match nothing, including pages of unknown products, get a JSON refusal and not a
    // 404.
    return Response::envelope(kProductRefused, QJsonValue(), QStringLiteral("未知接口"));
}

}  // namespace sandbox
