/*
 * Holds the installed quick actions in one process-wide list and turns a chosen one into a page
 * change. The launch fills the list through createItemWhenSupported, which leaves it alone on an
 * unsupported version. An action number read by actionFromArguments is looked up by
 * installedAction, so it yields nothing until the list has been set. performActionForShortcutItem
 * then hands the item's title to the page controller.
 */
#include "app/QuickActions.h"

#include "app/PageCommands.h"
#include "core/Session.h"

namespace app {

const QString QuickActions::kType = QStringLiteral("com.qxfn.qx");

namespace {
// Built on first use, so it does not depend on the order of static initialisation. Callers get the
// live list with no lock around it.
QList<ShortcutItem>& installed() {
    static QList<ShortcutItem> items;
    return items;
}
}  // namespace

QList<ShortcutItem> QuickActions::standardItems() {
    return {
        {kType, QStringLiteral("我要报单"), QString(), QStringLiteral("qx_discover_icon_01")},
        {kType, QStringLiteral("我要接单"), QString(), QStringLiteral("qx_discover_icon_02")},
        {kType, QStringLiteral("我要转单"), QString(), QStringLiteral("qx_discover_icon_03")},
    };
}

void QuickActions::createItem() {
    setShortcutItems(standardItems());
}

QList<ShortcutItem> QuickActions::shortcutItems() {
    return installed();
}

void QuickActions::setShortcutItems(const QList<ShortcutItem>& items) {
    installed() = items;
}

double QuickActions::systemVersionNumber(const QString& version) {
    // The leading decimal number, as the platform reads a version text: spaces, a sign, digits
    // and a fraction if digits follow its point ("10.3.1" is 10.3). Read before the first
    // frame, so no expression is compiled for it.
    const qsizetype size = version.size();
    qsizetype end = 0;
    while (end < size && version.at(end).isSpace()) {
        ++end;
    }
    const qsizetype start = end;
    if (end < size && (version.at(end) == u'+' || version.at(end) == u'-')) {
        ++end;
    }
    const auto skipDigits = [&] {
        while (end < size && version.at(end).isDigit()) {
            ++end;
        }
    };
    skipDigits();
    // The point is taken only with a digit after it, so "9." reads as 9; a second point ends the
    // number.
    if (end + 1 < size && version.at(end) == u'.' && version.at(end + 1).isDigit()) {
        ++end;
        skipDigits();
    }
    const QString number = version.mid(start, end - start);
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Text without a leading number gives 0, which then counts as an unsupported system.
    return ok ? value : 0.0;
}

bool QuickActions::systemSupportsQuickActions(const QString& version) {
    // Only two parts of the version are compared: "9.0.1" reads as 9.0 and is refused, "9.1"
    // passes.
    return systemVersionNumber(version) > 9.0;
}

bool QuickActions::createItemWhenSupported(const QString& systemVersion) {
    if (!systemSupportsQuickActions(systemVersion)) {
        return false;
    }
    createItem();
    return true;
}

bool QuickActions::performActionForShortcutItem(const ShortcutItem& item,
                                                PageCommands* pageController) {
    if (core::Session::shared().isNewVersion || !pageController) {
        return false;
    }
    // The standard items share one type, so the title alone tells the page controller which was
    // chosen.
    pageController->changPage(item.localizedTitle);
    return true;
}

std::optional<int> QuickActions::actionFromArguments(const QStringList& arguments) {
    // "--action=N", N from 1 to 9 (read before the first frame: no expression to compile).
    const QLatin1StringView prefix("--action=");
    for (const QString& argument : arguments) {
        // Exactly one character may follow the prefix: "--action=12" is passed over and the search
        // goes on, so the first well-formed argument wins.
        if (argument.size() == prefix.size() + 1 && argument.startsWith(prefix)) {
            const QChar digit = argument.back();
            if (digit >= u'1' && digit <= u'9') {
                return digit.unicode() - u'0';
            }
        }
    }
    return std::nullopt;
}

std::optional<ShortcutItem> QuickActions::installedAction(int number) {
    const QList<ShortcutItem>& items = installed();
    // Numbers up to 9 can arrive, but with the three standard items 4 is already out of range;
    // at() must not see it.
    if (number < 1 || number > items.size()) {
        return std::nullopt;
    }
    return items.at(number - 1);
}

void QuickActions::reset() {
    installed().clear();
}

}  // namespace app
