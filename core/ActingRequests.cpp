/*
 * Holds the fixed list of service paths whose requests act, and looks a request's path up in it.
 * ApiRequest::get and ApiRequest::post ask through acts(), which calls find(): a match sends the
 * request over a fresh connection with a body that cannot be rewound, and no match hands it to the
 * shared network manager. The lookup reduces the caller's path to the form the rows are compared
 * in, then scans them in order. The data is constant, so there is no state to set up and no order
 * of calls to keep.
 */
#include "core/ActingRequests.h"

#include <array>

namespace core {

namespace {

using Retry = ActingRequests::Retry;

// Being listed is what puts a request on the at-most-once road, so a Harmless row goes out that
// way just as an Unsafe one does. Each path must start with exactly one slash, because find()
// skips the first character unseen, and must carry no query. Paths are compared letter by letter,
// so respelling "/activity/cancle" or "/assess/edt" here would drop that request from the table.
// The array takes its length from the rows.
constexpr auto kTable = std::to_array<ActingRequests::Path>({
    // Money and applications.
    {"/withdraw/apply", Retry::Unsafe, "pays out; a second press pays twice"},
    {"/apply/loan", Retry::Unsafe, "files a quick application; a second is another record"},
    {"/quick2/createorder", Retry::Unsafe, "declares a loan; a second is another order"},
    {"/order2/add", Retry::Unsafe, "applies for a product; a second is another order"},
    {"/order2/edit", Retry::Harmless, "sets the order's fields to what the form shows"},
    {"/neworder/cancel", Retry::Unsafe, "cancels the order; a second is refused"},
    // The transfer market.
    {"/shuai2/publish", Retry::Unsafe, "publishes a transfer; a second is another one"},
    {"/shuai2/edit", Retry::Harmless, "sets the transfer's fields to what the form shows"},
    {"/shuai2/cancel", Retry::Unsafe, "withdraws the transfer; a second is refused"},
    {"/shuai2/complete", Retry::Unsafe, "hands the order over; a second is refused"},
    {"/shuai2/qiang", Retry::Unsafe, "takes the order; a second is refused"},
    {"/shuai/save", Retry::Harmless, "sets the taker's note to what the form shows"},
    // Activities and companies.
    {"/activity/create", Retry::Unsafe, "creates an activity; a second is another one"},
    {"/activity/modify", Retry::Harmless, "sets the activity's fields to what the form shows"},
    {"/activity/creatorcancle", Retry::Unsafe, "cancels the activity; a second is refused"},
    {"/activity/pi", Retry::Unsafe, "joins the activity; a second is refused"},
    {"/activity/cancle", Retry::Unsafe, "leaves the activity; a second is refused"},
    {"/partner/join", Retry::Unsafe, "joins the company; a second is refused"},
    {"/partner/push", Retry::Unsafe, "recommends the order to the partner; a second repeats it"},
    // Valuations and messages.
    {"/assess/add", Retry::Unsafe, "requests a valuation; a second is another request"},
    {"/assess/edt", Retry::Unsafe, "resubmits a failed request; a second is refused"},
    {"/assess/del", Retry::Unsafe, "deletes the record; a second is refused"},
    {"/message/delete", Retry::Unsafe, "deletes the message; a second is refused (\"消息不存在\")"},
    // The wallet.
    {"/wallet/update", Retry::Unsafe, "changes the payment password; a second is refused"},
    {"/user/setpaypassword", Retry::Unsafe, "sets the payment password with a one-time code"},
    {"/wallet/checkpaypasswd", Retry::Harmless, "checks the payment password, changes nothing"},
    {"/wallet/unbind", Retry::Unsafe, "removes the card; a second is refused"},
    {"/wallet/bindverify", Retry::Unsafe, "binds the card with a one-time code"},
    {"/chinapnr/bind", Retry::Harmless, "confirms the account already opened"},
    {"/chinapnr/regist", Retry::Harmless, "gives the address of the account's opening page"},
    // The account.
    {"/userbase/attsaveinfo", Retry::Harmless, "sets one profile value"},
    {"/userbase/realverify", Retry::Unsafe, "files the identity for review; a second is refused"},
    {"/userbase/consultantverify", Retry::Unsafe, "files the work card for review"},
    {"/user2/authenticationmobile", Retry::Unsafe, "changes the phone number with a one-time code"},
    {"/open/bind", Retry::Unsafe, "binds the WeChat account with a one-time code"},
    {"/app/feedback", Retry::Unsafe, "sends feedback; a second is another one"},
    // A new number's sign-up makes the account; a second with the same code is refused.
    {"/user2/login", Retry::Unsafe, "signs in, or signs up a new number, with a one-time code"},
    // Sign-in: nothing is made twice; a used code is refused and asks for a new one.
    {"/open/login", Retry::Harmless, "signs in with the WeChat account"},
    {"/user/smslogin", Retry::Harmless, "signs up with a one-time code"},
    // Codes: a second send is a second message; a lost one may have come, so the countdown runs.
    {"/sms2/login", Retry::Unsafe, "sends a code; a second is another message"},
    {"/sms2/authenticationmobile", Retry::Unsafe, "sends a code; a second is another message"},
    {"/sms/bind", Retry::Unsafe, "sends a code and its id; a second is another message"},
    {"/sms/paypassword", Retry::Unsafe, "sends a code; a second is another message"},
    // The chat service's groups, friends and accounts (paths under the base address).
    {"/create_group", Retry::Unsafe, "creates a group; a second is another one"},
    {"/join_group", Retry::Unsafe, "joins the group; a second is refused"},
    {"/quit_group", Retry::Unsafe, "leaves the group; a second is refused"},
    {"/update_group", Retry::Harmless, "sets the group's name and introduction"},
    {"/request_friend", Retry::Unsafe, "asks for a friend; a second asks again"},
    {"/process_request_friend", Retry::Unsafe, "answers a friend request; a second is refused"},
    {"/delete_friend", Retry::Harmless, "removes the friend; one gone stays gone"},
    {"/update_profile", Retry::Harmless, "sets the chat profile"},
    {"/reg", Retry::Unsafe, "makes a chat account; a second is refused"},
    {"/email_login_token", Retry::Harmless, "signs in to the chat service"},
    // Photos: a second upload stores a second copy nobody refers to.
    {"/upload/static", Retry::Harmless, "stores a photo and gives its address"},
});

}  // namespace

std::span<const ActingRequests::Path> ActingRequests::table() {
    // The span points into static storage, so it stays valid after the return.
    return kTable;
}

// The result points into the constant table, so a caller may keep it and must not delete it.
// Trimming moves only the local view; the caller's string is untouched.
const ActingRequests::Path* ActingRequests::find(QStringView path) {
    // With "/wallet/update?id=7" the mark is 14, the cut leaves "/wallet/update", and the loop
    // below leaves "wallet/update", which equals its row without the slash. Left in place, the
    // query would make the comparison fail and an acting request would pass for a reading one.
    const qsizetype mark = path.indexOf(QLatin1Char('?'));
    if (mark >= 0) {
        path = path.left(mark);
    }
    // Strips every leading slash, so "wallet/update" and "//wallet/update" find the same row. An
    // empty path or a lone "/" ends up empty and matches nothing.
    while (path.startsWith(QLatin1Char('/'))) {
        path = path.mid(1);
    }
    for (const Path& entry : kTable) {
        // The whole remainder must be equal, case included: a prefix, a longer path or a full
        // address with its host does not match.
        if (QLatin1StringView(entry.path + 1) == path) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace core
