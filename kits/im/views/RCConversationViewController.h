#pragma once

#include <QHash>
#include <QList>
#include <QSize>
#include <functional>

#include "kits/im/RCMessage.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"

class QLineEdit;
class QPushButton;

namespace platform {
class TableView;
}

namespace kits::im {

class RCInputBar;
class RCMessageCell;

// Items of the plug-in board, by tag.
enum PluginBoardItem {
    PLUGIN_BOARD_ITEM_ALBUM_TAG = 1001,
    PLUGIN_BOARD_ITEM_CAMERA_TAG = 1002,
    PLUGIN_BOARD_ITEM_LOCATION_TAG = 1003,
    PLUGIN_BOARD_ITEM_VOIP_TAG = 1101,
};

// The kit's conversation view: the messages of one conversation in a table (rows by reuse
// identifier, older history on pull), an input bar with a plug-in board, sending, and the
// per-message hooks a screen extends (cell, size, display, send report). Shown messages stop
// counting as unread.
class RCConversationViewController : public platform::ViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr int kInputBarHeight = 50;

    // The longest text message the field takes.
    static constexpr int kMaxMessageChars = 2000;

    explicit RCConversationViewController(QWidget* parent = nullptr);
    ~RCConversationViewController() override;

    int conversationType = ConversationType_Private;
    QString targetId;

    platform::TableView* conversationMessageCollectionView = nullptr;
    QList<RCMessage> conversationDataRepository;
    RCInputBar* chatSessionInputBarControl = nullptr;
    QLineEdit* inputTextView = nullptr;
    QPushButton* sendButton = nullptr;
    QPushButton* pluginButton = nullptr;
    QWidget* pluginBoardView = nullptr;
    bool enableUnreadMessageIcon = false;
    bool enableContinuousReadUnreadVoice = false;

    using CellFactory = std::function<RCMessageCell*(const QString& reuseIdentifier)>;
    // A message's row height at a width, measured without building a row.
    using HeightFunction = std::function<int(const RCMessage& message, int width)>;
    // Without a height function a message of that class is measured once by a detached row.
    void registerClass(const QString& identifier, CellFactory factory, HeightFunction height = {});
    // A reused row of that identifier, or a new one from its registered factory.
    RCMessageCell* dequeueReusableMessageCell(const QString& identifier);

    // Hooks: the row of a message, its size and the last look before it shows.
    virtual RCMessageCell* cellForItemAtIndexPath(int row);
    virtual QSize sizeForItemAtIndexPath(int row);
    virtual void willDisplayMessageCell(RCMessageCell* cell, int row);
    // Told after each send: 0 on success, else the error code.
    virtual void didSendMessage(int status, const RCMessageContentPtr& content);

    // Sends content with the peer's notification text; the message shows at once.
    void sendMessage(const RCMessageContentPtr& content, const QString& pushContent);
    // A tap on a failed message's "发送失败": an alert offers to send it again ("重发").
    void didTapMessageFailedStatusView(qint64 messageId);
    // Sends a shown failed message of ours again as the same message: its row turns "发送中",
    // then sent or failed; the list gets no second row. False when it is not a failed message
    // of this conversation (a second confirmation finds it sending already).
    bool resendMessage(qint64 messageId);
    void appendAndDisplayMessage(const RCMessage& message);
    void scrollToBottomAnimated(bool animated);
    // The page of messages older than the oldest shown, put above the rows in sight without
    // moving them; false when there is none.
    bool loadMoreHistory();
    // How many message heights were measured (each message once per width).
    int heightMeasurements() const { return m_measurements; }

    QList<int> pluginBoardItems() const;
    void removeItemFromPluginBoard(int tag);
    void openAlbum();
    void openCamera();
    // Full screen: the full photo from the kits' cloud when the message names one, else image.
    void showImage(const QImage& image, const QString& imageUri = QString());

    // TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void willDisplayCell(platform::TableView* tableView, platform::TableViewCell* cell,
                         const platform::IndexPath& indexPath) override;

Q_SIGNALS:
    void messageLongPressed(qint64 messageId);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Where the list sits; screens move it.
    virtual QRect messageListFrame() const;

private:
    void buildInputBar();
    void buildPluginBoard();
    void layoutPluginBoard();
    void sendTyped();
    void received(const RCMessage& message);
    void sendPhoto(const QImage& image);
    void updateRow(const RCMessage& message);
    // A send's report: the row shows its state, then the screen's hook.
    void sendFinished(int code, const RCMessage& message);
    void markShownRead();

    QHash<QString, CellFactory> m_factories;
    QHash<QString, HeightFunction> m_heightFunctions;
    int m_measurements = 0;
    QHash<qint64, int> m_heights;  // by message id, at m_heightWidth
    int m_heightWidth = -1;
    QList<QPair<int, QPushButton*>> m_pluginItems;
    bool m_moved = false;
};

}  // namespace kits::im
