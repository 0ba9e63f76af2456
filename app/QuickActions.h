#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace app {

class PageCommands;

// One home-screen quick action.
struct ShortcutItem {
    QString type;
    QString localizedTitle;
    QString localizedSubtitle;
    QString iconTemplateName;  // an image of the resources

    friend bool operator==(const ShortcutItem&, const ShortcutItem&) = default;
};

// The application's home-screen quick actions. On the desktop they are the three actions of
// the application's desktop entry ("brokerapp --action=<n>", app/brokerapp.desktop); a launch
// with an action while the application runs hands it to the running instance
// (SingleInstance), which routes it here.
class QuickActions {
public:
    static const QString kType;  // "com.qxfn.qx"

    // The three actions, in order: "我要报单", "我要接单", "我要转单".
    static QList<ShortcutItem> standardItems();

    // createItem: installs the three actions as the application's dynamic quick actions.
    static void createItem();
    static QList<ShortcutItem> shortcutItems();
    static void setShortcutItems(const QList<ShortcutItem>& items);

    // The system version read as a decimal number ("9.1" -> 9.1, "10.3.2" -> 10.3, "abc" -> 0).
    static double systemVersionNumber(const QString& version);
    // Quick actions exist on systems above 9.0 (not on 9.0 itself).
    static bool systemSupportsQuickActions(const QString& version);
    // The launch's step: createItem when the system supports quick actions; returns whether it
    // did.
    static bool createItemWhenSupported(const QString& systemVersion);

    // application:performActionForShortcutItem:completionHandler:. Unless the launch runs a new
    // version (isNewVersion), sends changPage(title) to the page controller; without one
    // nothing happens. Returns whether it was sent.
    static bool performActionForShortcutItem(const ShortcutItem& item,
                                             PageCommands* pageController);

    // "--action=<n>" among the arguments, n counted from 1; nothing when absent or malformed.
    static std::optional<int> actionFromArguments(const QStringList& arguments);
    // The installed action number n (from 1); nothing when there is no such action.
    static std::optional<ShortcutItem> installedAction(int number);

    static void reset();  // tests
};

}  // namespace app
