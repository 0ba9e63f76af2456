/*
 * Serves a fixed set of small HTML pages and one image from memory, so web view behaviour can be
 * tried without a real site. install() registers one static handler for each path that paths()
 * lists, and page() then answers each request by building the image, the version page or a page
 * from the kPages table. find() looks up the table and document() wraps the chosen body in a full
 * page with the bridge script. The table is constant and nothing is kept between requests, so the
 * order of requests does not matter.
 */
#include "sandbox/lib/DemoPages.h"

namespace sandbox {

namespace {

// The path is matched exactly and the title is escaped later, but the body goes into the page as
// it stands, so it must already be valid HTML. Scripts inside the double-quoted onclick attributes
// use single quotes, because a double quote would end the attribute. Entities there are resolved
// before the script runs: "&amp;#" in the bridge page reaches callNative as "&#".
struct Page {
    const char* path;
    const char* title;
    const char* body;  // HTML, UTF-8
};

// Links on one page lead to other pages of the service and to one outside address, so the
// link policy can be tried by hand.
const Page kPages[] = {
    {"/h5/law.html", "法律条款",
     "<h1>法律条款</h1><p>使用本服务即表示您同意以下条款。</p>"
     "<p><a id=\"help\" href=\"help.html\">使用帮助</a></p>"},
    {"/h5/contact.html", "联系我们",
     "<h1>联系我们</h1><p>客服电话：400-000-0000</p><p>工作时间：9:00-18:00</p>"},
    {"/h5/explain.html", "顾问等级",
     "<h1>顾问等级</h1><ul><li>普卡顾问</li><li>银卡顾问</li><li>金卡顾问</li>"
     "<li>白金卡顾问</li><li>黑金卡顾问</li><li>钻石卡顾问</li></ul>"},
    {"/h5/safety.html", "安全保障", "<h1>安全保障</h1><p>您的资料只用于办理贷款。</p>"},
    {"/h5/help.html", "使用帮助",
     "<h1>使用帮助</h1><p><a id=\"law\" href=\"law.html\">法律条款</a></p>"
     "<p><a id=\"bridge\" href=\"bridge.html\">页面调用示例</a></p>"},
    {"/h5/activity", "邀请好友",
     "<h1>邀请好友</h1><p>邀请好友注册成为顾问。</p>"
     "<p><button id=\"share\" onclick=\"callNative({key:'share',islogin:'1',"
     "shareurl:location.href,sharecontent:'邀请您加入'})\">分享</button></p>"},
    {"/h5/train", "培训大厅",
     "<h1>培训大厅</h1><p>新手课程、产品知识、签单技巧。</p>"
     "<p><a id=\"course\" href=\"/h5/course.html\">新手课程</a></p>"},
    // Pages that move on by script a moment after their load, as landing pages do: "返回" from
    // where they lead goes back past them.
    {"/h5/course.html", "新手课程",
     "<h1>新手课程</h1><p>正在进入第一课…</p>"
     "<script>onload = function () { setTimeout(function () { location.href = 'lesson.html'; },"
     " 400); };</script>"},
    {"/h5/lesson.html", "第一课", "<h1>第一课</h1><p>认识贷款经纪：客户、产品与报单。</p>"},
    {"/h5/spring.html", "春季放款节",
     "<h1>春季放款节</h1><p>正在进入活动大厅…</p>"
     "<script>onload = function () { setTimeout(function () { location.href = 'act'; }, 400); };"
     "</script>"},
    {"/h5/act", "活动大厅", "<h1>活动大厅</h1><p>近期活动。</p>"},
    {"/h5/tools.html", "贷款工具箱",
     "<h1>贷款工具箱</h1><ul><li>房贷计算器</li><li>税费计算器</li></ul>"},
    {"/h5/sPartnerIndex.html", "合伙人计划",
     "<h1>合伙人计划</h1><p>邀请顾问加入您的团队，共享佣金。</p>"},
    {"/h5/partnerInvite.html", "邀请合伙人",
     "<h1 style=\"color:#7B1AD9\">邀请合伙人</h1><p>每邀请一位顾问成为您的合伙人，"
     "TA的每一笔成交都为您带来收益。</p><p>已加入团队的顾问也可以继续邀请。</p>"},
    {"/h5/bridge.html", "页面调用示例",
     "<h1>页面调用示例</h1>"
     "<p><button id=\"share\" onclick=\"callNative({key:'share',shareurl:location.href,"
     "sharecontent:'贷款经纪 — "
     "分享测试',share:{icon:location.origin+'/h5/images/share_icon.png'}})\">"
     "分享</button></p>"
     "<p><button id=\"shareLogin\" onclick=\"callNative({key:'share',islogin:'1',"
     "isconsultant:'1',shareurl:location.href,sharecontent:'顾问专享',"
     "share:{icon:location.origin+'/h5/images/share_icon.png'}})\">分享（需登录的顾问）</button></"
     "p>"
     "<p><button id=\"regeditOk\" onclick=\"callNative({key:'regedit',status:'1',"
     "msg:'开户成功？&amp;#'})\">开户结果（status 1）</button></p>"
     "<p><button id=\"regedit\" onclick=\"callNative({key:'regedit',status:'0'})\">"
     "开户结果（其他）</button></p>"
     "<p><button id=\"login\" onclick=\"callNative({key:'login'})\">登录</button></p>"
     "<p><button id=\"consultant\" onclick=\"callNative({key:'consultant'})\">顾问认证</button>"
     "</p>"
     "<p><button id=\"declaration\" onclick=\"callNative({key:'declaration',id:'1001'})\">"
     "报单</button></p>"},
};

// The message travels as the address of a navigation: the object becomes JSON and is then
// percent-encoded, so quotes, braces and Chinese text survive in a URL. For
// callNative({key:'login'}) the part after the double slash is %7B%22key%22%3A%22login%22%7D.
const char kScript[] =
    "<script>\n"
    "function callNative(message) {\n"
    "  location.href = 'https://callnative//' + encodeURIComponent(JSON.stringify(message));\n"
    "}\n"
    "</script>\n";

// Needed for text placed between tags, above all for the version, which comes from the request.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The title is escaped here and the body is not, so the caller must escape whatever it puts into
// the body. The three values go into one arg() call, which fills the places in a single pass: a
// "%2" inside a title or body stays text and is not replaced in turn.
QByteArray document(const QString& title, const QString& body) {
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
               "<title>%1</title>\n%2</head><body>%3</body></html>\n")
        .arg(escaped(title), QString::fromLatin1(kScript), body)
        .toUtf8();
}

// The result points into the constant table, so it stays valid for the whole run; null means no
// such page.
const Page* find(const QString& path) {
    // The app asks for the training and activity halls as "<base>//h5/train": the server's
    // parser reads "//h5" of such a request target as a host name and keeps "/train".
    QString normal = path;
    // Just these two short forms are mapped, "/train" to "/h5/train" for example. Another page
    // asked for without "/h5" is not found and ends as a 404.
    if (normal == QLatin1String("/train") || normal == QLatin1String("/act")) {
        normal.prepend(QLatin1String("/h5"));
    }
    for (const Page& page : kPages) {
        if (normal == QLatin1String(page.path)) {
            return &page;
        }
    }
    return nullptr;
}

}  // namespace

// install() registers exactly this list. A new row in kPages is picked up by the loop, but a path
// that page() or find() treats specially must be added by hand below it.
QStringList DemoPages::paths() {
    QStringList list;
    for (const Page& page : kPages) {
        list.append(QLatin1String(page.path));
    }
    // The first two are the short forms find() maps back to table rows; the last two are answered
    // by page() itself and have no row in kPages.
    list << QStringLiteral("/train") << QStringLiteral("/act") << QStringLiteral("/h5/about.html")
         << QStringLiteral("/h5/images/share_icon.png");
    return list;
}

QByteArray DemoPages::shareIcon() {
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGOolrpJEmIY1TCqYfhqAAA14G4QIh"
        "62QgAAAABJRU5ErkJggg==");
}

// The image and the version page are tested first because they are not in the table, so find()
// would return null for them and the reply would be 404.
Response DemoPages::page(const RecordedRequest& request) {
    if (request.path == QLatin1String("/h5/images/share_icon.png")) {
        return Response::raw(shareIcon(), "image/png");
    }
    if (request.path == QLatin1String("/h5/about.html")) {
        // The value is shown in the page, so it is escaped before it is put in: "1<2" appears as
        // that text and does not open a tag.
        const QString version = request.queryValue(QStringLiteral("v"));
        return Response::raw(
            document(QStringLiteral("关于"),
                     QStringLiteral("<h1>关于贷款经纪</h1><p id=\"version\">版本 %1</p>"
                                    "<p><a id=\"law\" href=\"law.html\">法律条款</a></p>")
                         .arg(escaped(version))),
            "text/html; charset=utf-8");
    }
    const Page* found = find(request.path);
    if (!found) {
        return Response::raw("Not Found", "text/plain", 404);
    }
    // The table holds UTF-8 bytes, so fromUtf8 is required; reading them as Latin-1 would garble
    // the Chinese text.
    return Response::raw(document(QString::fromUtf8(found->title), QString::fromUtf8(found->body)),
                         "text/html; charset=utf-8");
}

QStringList DemoPages::install(Server& server) {
    const QStringList list = paths();
    for (const QString& path : list) {
        // The handler is a static function, so no DemoPages object has to outlive the server.
        server.setHandler(path, &DemoPages::page);
    }
    return list;
}

}  // namespace sandbox
