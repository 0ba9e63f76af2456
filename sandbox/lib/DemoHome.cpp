/*
 * Builds the home page's replies from fixed tables: a city's row says how many banners, ticker
 * lines and product cards to generate, and helpers make each one from its index. The banner
 * addresses in that page data lead back to this module, which draws the pictures as PNG bytes on
 * request. The service pointer supplies the base address and the signed-in user, and both uses
 * cope with its absence. The update switch is the only state that requests change, and it lasts
 * until it is set again.
 */
#include "sandbox/lib/DemoHome.h"

#include <QJsonArray>
#include <QtEndian>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoProducts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace {

// One city's page in short: three counts of items to generate, and three amounts kept as text
// because the reply sends them as strings.
struct HomeCity {
    const char* code;
    int banners;
    int lines;
    int products;
    const char* money;
    const char* productCount;
    const char* jcount;
};

const HomeCity kHomeCities[] = {
    {"110000", 4, 6, 12, "1234567.50", "18", "8"}, {"310000", 3, 4, 8, "987654.00", "16", "5"},
    {"440100", 5, 5, 6, "456789.20", "12", "3"},   {"440300", 3, 3, 5, "321000.00", "10", "2"},
    {"510100", 0, 0, 0, "0.00", "0", "0"},
};
// Used when no code in the table matches, so an unknown city still gets a full page.
const HomeCity kHomeDefaultCity = {"", 5, 5, 10, "2345678.90", "18", "6"};

// Shared by the ticker, which wraps after ten names, and the ranking, which takes the first nine
// in order.
const char* const kRankNames[] = {"王经理", "李顾问", "张女士", "刘先生", "陈经理",
                                  "杨顾问", "赵先生", "黄女士", "周经理", "吴顾问"};
const char* const kTickerEvents[] = {"成功放款30万", "成功放款12万", "成功转单1笔",
                                     "成功放款80万", "新报单1笔",    "成功放款5万"};

// Makes the banner at index, wrapping after five. The meaning of "url" depends on the type: a
// "url" banner gets an address resolved against base, while the others pass their id or empty text
// through unchanged. Picture numbers start at 1, so index 0 shows banner1.png.
QJsonObject homeBanner(int index, const QUrl& base) {
    struct Route {
        const char* type;
        const char* url;
        const char* title;
    };
    static const Route kRoutes[] = {
        {"url", "/h5/spring.html", "春季放款节"},  // the service's own page; moves on by itself
        {"product", "1001", "房抵贷-优享"},       {"jiedan", "", "抢单大厅"},
        {"activity", "12", "顾问沙龙"},           {"message", "", "消息中心"},
    };
    const Route& route = kRoutes[index % 5];
    return QJsonObject{
        {QStringLiteral("img"),
         base.resolved(QUrl(QStringLiteral("/demo/home/banner%1.png").arg(index % 5 + 1)))
             .toString()},
        {QStringLiteral("url"), QLatin1String(route.type) == QLatin1String("url")
                                    ? base.resolved(QUrl(QString::fromUtf8(route.url))).toString()
                                    : QString::fromUtf8(route.url)},
        {QStringLiteral("type"), QString::fromLatin1(route.type)},
        {QStringLiteral("title"), QString::fromUtf8(route.title)}};
}

// Appends one PNG chunk: length, type, data, checksum. The length counts only the data, while the
// checksum also covers the type. type has to hold at least four characters, as exactly four are
// read.
void appendPngChunk(QByteArray& png, const char* type, const QByteArray& data) {
    uchar length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    png.append(reinterpret_cast<const char*>(length), 4);
    QByteArray body(type, 4);
    body.append(data);
    png.append(body);
    // CRC-32 of the type and data, as PNG asks.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : std::as_const(body)) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k) {
            // Subtracting the low bit from zero gives a mask of all ones when the bit is 1 and
            // zero when it is 0, so the polynomial is mixed in only for a set bit, without a
            // branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    uchar sum[4];
    // The checksum ends with all bits inverted, and PNG stores its integers with the high byte
    // first.
    qToBigEndian<quint32>(crc ^ 0xFFFFFFFFu, sum);
    png.append(reinterpret_cast<const char*>(sum), 4);
}

}  // namespace

QStringList DemoHome::paths() const {
    QStringList list{QStringLiteral("/index2/index"), QStringLiteral("/app/checkversion"),
                     QStringLiteral("/index/orderrank"), QStringLiteral("/demo/home/update")};
    for (int i = 1; i <= kBannerImages; ++i) {
        list.append(QStringLiteral("/demo/home/banner%1.png").arg(i));
    }
    return list;
}

Response DemoHome::handle(const RecordedRequest& request) {
    const QString path = request.path;
    if (path == QLatin1String("/index2/index")) {
        return Response::envelope(0, pageData(QString::fromUtf8(request.header("citycode"))));
    }
    if (path == QLatin1String("/app/checkversion")) {
        QJsonObject data{{QStringLiteral("versionstatus"),
                          updateRequired_ ? QStringLiteral("1") : QStringLiteral("0")}};
        if (updateRequired_) {
            // The download address is present only while an update is required.
            data.insert(QStringLiteral("lastdownurl"), kDownloadUrl);
        }
        return Response::envelope(0, data);
    }
    if (path == QLatin1String("/index/orderrank")) {
        return orderRank(request);
    }
    if (path == QLatin1String("/demo/home/update")) {
        // Only "1" turns the switch on; a missing or different value turns it off.
        updateRequired_ = request.queryValue(QStringLiteral("on")) == QLatin1String("1");
        return Response::envelope(
            0, QJsonObject{{QStringLiteral("versionstatus"),
                            updateRequired_ ? QStringLiteral("1") : QStringLiteral("0")}});
    }
    for (int i = 1; i <= kBannerImages; ++i) {
        if (path == QStringLiteral("/demo/home/banner%1.png").arg(i)) {
            // One colour per picture, so raising kBannerImages needs another entry here.
            static const quint32 kColours[] = {0x7B1AD9, 0xF5A623, 0x4A90E2, 0x50C878, 0xD0021B};
            return Response::raw(bannerPng(375, 176, kColours[i - 1]), "image/png");
        }
    }
    return Response::envelope(1, QJsonValue(), QStringLiteral("未知接口"));
}

// Copies five fields of a catalogue product into a card. The index wraps round the catalogue, so a
// city can ask for more cards than there are products.
QJsonObject DemoHome::recommended(int index) {
    // The catalogue's own records, so a card names the product's bank and rate as its detail
    // does.
    static const DemoProducts catalogue;
    const QList<QJsonObject>& products = catalogue.products();
    const QJsonObject product = products.value(index % int(products.size()));
    QJsonObject card;
    for (const char* key : {"productnum", "title", "cpname", "product_cp", "applytotal"}) {
        // A field the product lacks gives an undefined value, which QJsonObject does not store, so
        // the card simply goes without that key.
        card.insert(QLatin1String(key), product.value(QLatin1String(key)));
    }
    return card;
}

QJsonObject DemoHome::pageData(const QString& cityCode) const {
    const HomeCity* city = &kHomeDefaultCity;
    for (const HomeCity& known : kHomeCities) {
        if (cityCode == QLatin1String(known.code)) {
            city = &known;
        }
    }
    // With no service the base is empty and the banner addresses stay relative.
    const QUrl base = service_ ? service_->baseUrl() : QUrl();
    QJsonArray focus;
    for (int i = 0; i < city->banners; ++i) {
        focus.append(homeBanner(i, base));
    }
    QJsonArray scroll;
    for (int i = 0; i < city->lines; ++i) {
        scroll.append(
            QJsonObject{{QStringLiteral("title"),
                         QStringLiteral("%1 %2").arg(QString::fromUtf8(kRankNames[i % 10]),
                                                     QString::fromUtf8(kTickerEvents[i % 6]))},
                        {QStringLiteral("content"), QStringLiteral("%1分钟前").arg(3 + i * 7)}});
    }
    QJsonArray recommend;
    for (int i = 0; i < city->products; ++i) {
        recommend.append(recommended(i));
    }
    return QJsonObject{{QStringLiteral("focus"), focus},
                       {QStringLiteral("scroll"), scroll},
                       {QStringLiteral("money"), QString::fromLatin1(city->money)},
                       {QStringLiteral("productcount"), QString::fromLatin1(city->productCount)},
                       {QStringLiteral("jcount"), QString::fromLatin1(city->jcount)},
                       {QStringLiteral("recommend"), recommend}};
}

// Lists nine fixed rows by falling count and slips the caller's row in at its place. A count of 52
// falls between 61 and 44: the first four rows take ranks 1 to 4, the caller 5, and the rest 6 to
// 10. Signed out, there are nine rows and no gap in the ranks.
Response DemoHome::orderRank(const RecordedRequest& request) const {
    const QString userId = service_ ? service_->accounts().signedInUser(request) : QString();
    constexpr int kOwnCount = 52;
    QJsonArray list;
    const int counts[] = {128, 96, 75, 61, 44, 30, 26, 19, 12};
    int rank = 1;
    // Starting as already listed keeps a signed-out caller from getting a row. It also means
    // service_ is set whenever the branch below uses it, since a user id can only come from the
    // service.
    bool ownListed = userId.isEmpty();
    for (int i = 0; i < 9; ++i) {
        // The caller's own row where its count puts it (fifth), so the ranking stays in order.
        if (!ownListed && counts[i] < kOwnCount) {
            ownListed = true;
            const QJsonObject user = service_->accounts().user(userId);
            // The nickname stands in for a user who has no real name yet.
            QString name = user.value(QStringLiteral("realname")).toString();
            if (name.isEmpty()) {
                name = user.value(QStringLiteral("nickname")).toString();
            }
            list.append(QJsonObject{{QStringLiteral("ranknum"), QString::number(rank++)},
                                    {QStringLiteral("ordernum"), QString::number(kOwnCount)},
                                    {QStringLiteral("realname"), name},
                                    {QStringLiteral("isself"), QStringLiteral("1")}});
        }
        list.append(QJsonObject{{QStringLiteral("ranknum"), QString::number(rank++)},
                                {QStringLiteral("ordernum"), QString::number(counts[i])},
                                {QStringLiteral("realname"), QString::fromUtf8(kRankNames[i])},
                                {QStringLiteral("isself"), QStringLiteral("0")}});
    }
    return Response::envelope(
        0, QJsonObject{
               {QStringLiteral("myinfo"),
                QJsonObject{{QStringLiteral("ordernum"),
                             userId.isEmpty() ? QStringLiteral("0") : QString::number(kOwnCount)}}},
               {QStringLiteral("list"), list}});
}

// Writes the pixels row by row, compresses them and wraps them in the three chunks a plain PNG
// needs. Each row is a filter byte and three bytes per pixel, so 375 x 176 takes 1126 * 176 =
// 198176 bytes before compression.
QByteArray DemoHome::bannerPng(int w, int h, quint32 rgb) {
    QByteArray raw;
    raw.reserve((w * 3 + 1) * h);
    for (int y = 0; y < h; ++y) {
        raw.append('\0');  // no filter
        // The band is the middle third without its edges: for a height of 176, rows 59 to 116.
        const bool band = y > h / 3 && y < h * 2 / 3;
        for (int x = 0; x < w; ++x) {
            // The shifts take red, green and blue in that order, as RGB pixels are stored.
            for (int shift : {16, 8, 0}) {
                const int value = int((rgb >> shift) & 0xFF);
                // In the band each channel moves a third of the way to 255: 123 becomes 123 + 132
                // / 3 = 167. The result cannot pass 255.
                raw.append(char(band ? value + (255 - value) / 3 : value));
            }
        }
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The bytes not set below stay zero, which selects the standard compression and filter methods
    // and no interlacing.
    uchar header[13] = {};
    qToBigEndian<quint32>(quint32(w), header);
    qToBigEndian<quint32>(quint32(h), header + 4);
    header[8] = 8;  // bit depth
    header[9] = 2;  // RGB
    appendPngChunk(png, "IHDR", QByteArray(reinterpret_cast<const char*>(header), 13));
    // qCompress gives a zlib stream behind a 4-byte length.
    appendPngChunk(png, "IDAT", qCompress(raw).mid(4));
    // The empty end chunk has to come last, as it closes the image.
    appendPngChunk(png, "IEND", QByteArray());
    return png;
}

}  // namespace sandbox
