/*
 * Shows one conversation as a table of messages above an input bar and a plugin board.
 * conversationDataRepository holds the messages oldest first and its indexes are the row numbers,
 * so the list is changed first and the table told afterwards. A message being sent gets its row at
 * once; the result later finds that row by messageId and updates its status and time. A message's
 * objectName picks the cell factory and the height function, with the unknown kind as fallback.
 * conversationType and targetId must be set before viewDidLoad, which loads the first page with
 * them.
 */
#include "kits/im/views/RCConversationViewController.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "kits/im/RCIM.h"
#include "kits/im/RCImageMessage.h"
#include "kits/im/RCTextMessage.h"
#include "kits/im/RCVoiceMessage.h"
#include "kits/im/views/RCImageMessageCell.h"
#include "kits/im/views/RCKitStyle.h"
#include "kits/im/views/RCMessageCell.h"
#include "kits/im/views/RCTextMessageCell.h"
#include "kits/im/views/RCUnknownMessageCell.h"
#include "kits/im/views/RCVoiceMessageCell.h"
#include "platform/AlertView.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Permissions.h"
#include "platform/PhotoPicker.h"
#include "platform/RefreshHeader.h"
#include "platform/RetireWidget.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/Window.h"

namespace kits::im {

namespace {
// Stands in for an objectName that has no factory. The constructor registers it, and both the cell
// lookup and the height lookup rely on finding it.
const QString kUnknownIdentifier = QStringLiteral("RC:UnknownMsg");
constexpr int kPluginBoardHeight = 100;

// The full-screen look at a photo; a tap closes it.
class RCImagePreview : public QLabel {
public:
    explicit RCImagePreview(const QImage& image) {
        setObjectName(QStringLiteral("imagePreview"));
        setAlignment(Qt::AlignCenter);
        setStyleSheet(QStringLiteral("background:black;"));
        const QSize screen = platform::Device::screenSize();
        // The whole photo fits the screen with its proportions kept: 4000 x 3000 on a 400 x 800
        // screen becomes 400 x 300. A photo smaller than the screen is enlarged the same way.
        setPixmap(QPixmap::fromImage(
            image.scaled(screen, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        setAccessibleName(QStringLiteral("关闭图片"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        // Deletion waits for the event loop, because the widget is still handling its own mouse
        // event here.
        deleteLater();
    }
};
}  // namespace

RCConversationViewController::RCConversationViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("RCConversationViewController"));
    // The built-in kinds use the same registration as added ones, so a later call with the same
    // identifier replaces them.
    registerClass(
        RCTextMessage::getObjectName(), [](const QString& id) { return new RCTextMessageCell(id); },
        &RCTextMessageCell::heightForMessage);
    registerClass(
        RCImageMessage::getObjectName(),
        [](const QString& id) { return new RCImageMessageCell(id); },
        &RCImageMessageCell::heightForMessage);
    registerClass(
        RCVoiceMessage::getObjectName(),
        [](const QString& id) { return new RCVoiceMessageCell(id); },
        &RCVoiceMessageCell::heightForMessage);
    registerClass(
        kUnknownIdentifier, [](const QString& id) { return new RCUnknownMessageCell(id); },
        &RCUnknownMessageCell::heightForMessage);
}

// The table is deleted by QWidget after this body, when the message list and the factories are
// already gone, so it must stop asking for rows first.
RCConversationViewController::~RCConversationViewController() {
    if (conversationMessageCollectionView) {
        conversationMessageCollectionView->setDataSource(nullptr);
        conversationMessageCollectionView->setDelegate(nullptr);
    }
}

// An empty identifier or a missing factory is ignored and leaves an earlier registration in place.
// Leaving out the height function removes the earlier one, which measured the replaced kind of
// cell; sizeForItemAtIndexPath then measures with a real cell.
void RCConversationViewController::registerClass(const QString& identifier, CellFactory factory,
                                                 HeightFunction height) {
    if (!identifier.isEmpty() && factory) {
        m_factories.insert(identifier, std::move(factory));
        if (height) {
            m_heightFunctions.insert(identifier, std::move(height));
        } else {
            m_heightFunctions.remove(identifier);
        }
    }
}

RCMessageCell* RCConversationViewController::dequeueReusableMessageCell(const QString& identifier) {
    // The resolved id is used both to look for a reusable cell and to build one, so messages of
    // unregistered kinds share the unknown cells.
    QString id = m_factories.contains(identifier) ? identifier : kUnknownIdentifier;
    if (conversationMessageCollectionView) {
        if (auto* reused = qobject_cast<RCMessageCell*>(
                conversationMessageCollectionView->dequeueReusableCellWithIdentifier(id))) {
            return reused;
        }
    }
    RCMessageCell* cell = m_factories.value(id)(id);
    // Signals are connected only when a cell is built. A reused cell returned above still has its
    // connections, and connecting it again would make one tap run the handlers several times.
    connect(cell, &RCMessageCell::longPressed, this,
            [this](qint64 messageId) { Q_EMIT messageLongPressed(messageId); });
    connect(cell, &RCMessageCell::messageFailedStatusTapped, this,
            &RCConversationViewController::didTapMessageFailedStatusView);
    if (auto* photo = qobject_cast<RCImageMessageCell*>(cell)) {
        connect(photo, &RCImageMessageCell::imageTapped, this,
                &RCConversationViewController::showImage);
    }
    return cell;
}

void RCConversationViewController::viewDidLoad() {
    // A palette, not a style sheet: a sheet here would restyle every row put in the list.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, style::color(style::kChatBackground));
    setPalette(background);
    conversationMessageCollectionView = new platform::TableView(this);
    conversationMessageCollectionView->setObjectName(
        QStringLiteral("conversationMessageCollectionView"));
    conversationMessageCollectionView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    conversationMessageCollectionView->setAllowsSelection(false);
    conversationMessageCollectionView->setBackgroundColor(style::color(style::kChatBackground));
    conversationMessageCollectionView->setDataSource(this);
    conversationMessageCollectionView->setDelegate(this);
    // Key presses go to the table while it has the focus; the filter lets eventFilter see them
    // before the table does.
    conversationMessageCollectionView->installEventFilter(this);
    auto* header = new platform::RefreshHeader;
    conversationMessageCollectionView->setRefreshHeader(header);
    QPointer<platform::RefreshHeader> pull(header);
    header->setRefreshingBlock(this, [this, pull] {
        // The result is not looked at: the header must stop refreshing even when there is no older
        // message. The guard covers a header destroyed while the history was loading.
        loadMoreHistory();
        if (pull) {
            pull->endRefreshing();
        }
    });
    buildInputBar();
    buildPluginBoard();

    conversationDataRepository =
        RCIM::shared()->getLatestMessages(conversationType, targetId, kPageSize);
    connect(RCIM::shared(), &RCIM::messageReceived, this, &RCConversationViewController::received);
    // A send shown as failed that the relay took after all.
    connect(RCIM::shared(), &RCIM::messageSentLate, this, &RCConversationViewController::updateRow);
    conversationMessageCollectionView->reloadData();
    markShownRead();
    // Resizes that came before the input bar existed were skipped, so the parts get their first
    // layout here.
    resizeEvent(nullptr);
}

void RCConversationViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    // markShownRead does nothing while the view is hidden, so the call in viewDidLoad may come too
    // early. This one takes effect when the conversation is on the screen, also on a return to it.
    markShownRead();
}

// The list's area with the plugin board closed; resizeEvent takes an open board's height off it.
QRect RCConversationViewController::messageListFrame() const {
    return QRect(0, 0, width(), height() - kInputBarHeight);
}

// Also serves as the layout routine: viewDidLoad and the plugin button call it with null, and then
// there is no event to hand to the base class.
void RCConversationViewController::resizeEvent(QResizeEvent* event) {
    if (event) {
        platform::ViewController::resizeEvent(event);
    }
    // The input bar stands for the whole view. viewDidLoad builds the table before it and the
    // board straight after it, so once the bar exists the parts used below can be laid out.
    if (!chatSessionInputBarControl) {
        return;
    }
    // An open board takes 100 from the list and lifts the input bar by the same 100. In a view 700
    // high the board then starts at 600; when closed it has no height and sits at 700.
    const int boardHeight = pluginBoardView->isVisible() ? kPluginBoardHeight : 0;
    QRect list = messageListFrame();
    list.setHeight(qMax(0, list.height() - boardHeight));
    conversationMessageCollectionView->setGeometry(list);
    chatSessionInputBarControl->setGeometry(0, height() - kInputBarHeight - boardHeight, width(),
                                            kInputBarHeight);
    pluginBoardView->setGeometry(0, height() - boardHeight, width(), boardHeight);
    const int w = width();
    // Places are counted from the right edge. At a width of 400 the plus button spans 354 to 392,
    // the send button 300 to 350 and the field 14 to 286, inside a box that ends at 292.
    pluginButton->setGeometry(w - 46, 8, 38, 34);
    sendButton->setGeometry(w - 100, 8, 50, 34);
    // Inside the rounded box the bar draws (8 to w - 108).
    inputTextView->setGeometry(14, 9, w - 128, 32);
    layoutPluginBoard();
}

bool RCConversationViewController::eventFilter(QObject* watched, QEvent* event) {
    // The rows select nothing; Return or Space on a failed message of ours asks to send it again,
    // as a tap on its "发送失败" does.
    if (watched == conversationMessageCollectionView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tap = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                         key->key() == Qt::Key_Space;
        auto* cell =
            qobject_cast<RCMessageCell*>(conversationMessageCollectionView->keyboardRowCell());
        // The keypad's Enter carries KeypadModifier, so that one is allowed; with any other
        // modifier the key goes on to the base class.
        if (tap && !(key->modifiers() & ~Qt::KeypadModifier) && cell && cell->showsFailedStatus()) {
            // Repeats from a held key are swallowed without opening another alert.
            if (!key->isAutoRepeat()) {
                didTapMessageFailedStatusView(cell->model().messageId);
            }
            return true;
        }
    }
    return platform::ViewController::eventFilter(watched, event);
}

void RCConversationViewController::buildInputBar() {
    chatSessionInputBarControl = new RCInputBar(this);
    chatSessionInputBarControl->setObjectName(QStringLiteral("chatSessionInputBarControl"));
    auto* field = new platform::TextField(chatSessionInputBarControl);
    // A longer paste keeps what fits and the field says so (QLineEdit's maxLength cuts silently).
    field->setLengthLimit(kMaxMessageChars, platform::TextField::LongInput::Cut);
    inputTextView = field;
    inputTextView->setObjectName(QStringLiteral("inputTextView"));
    inputTextView->setAccessibleName(QStringLiteral("输入消息"));
    chatSessionInputBarControl->setField(inputTextView);
    inputTextView->setFont(style::font(style::kTextSize));
    connect(inputTextView, &QLineEdit::returnPressed, this,
            &RCConversationViewController::sendTyped);
    sendButton = new RCFlatButton(QStringLiteral("发送"), RCFlatButton::Look::Title,
                                  chatSessionInputBarControl);
    sendButton->setObjectName(QStringLiteral("sendButton"));
    connect(sendButton, &QPushButton::clicked, this, &RCConversationViewController::sendTyped);
    chatSessionInputBarControl->setSendButton(sendButton);
    pluginButton = new RCFlatButton(QStringLiteral("+"), RCFlatButton::Look::PlusCircle,
                                    chatSessionInputBarControl);
    pluginButton->setObjectName(QStringLiteral("pluginButton"));
    pluginButton->setAccessibleName(QStringLiteral("更多"));
    connect(pluginButton, &QPushButton::clicked, this, [this] {
        // The order counts: resizeEvent reads the board's visibility, and the scroll needs the
        // list's new height to keep the last message above the bar.
        pluginBoardView->setVisible(!pluginBoardView->isVisible());
        resizeEvent(nullptr);
        scrollToBottomAnimated(false);
    });
}

void RCConversationViewController::buildPluginBoard() {
    pluginBoardView = new QWidget(this);
    pluginBoardView->setObjectName(QStringLiteral("pluginBoardView"));
    pluginBoardView->setAutoFillBackground(true);
    QPalette board = pluginBoardView->palette();
    board.setColor(QPalette::Window, style::color(style::kInputBar));
    pluginBoardView->setPalette(board);
    // Hidden explicitly, since a child made before its parent is shown would appear together with
    // it.
    pluginBoardView->hide();
    struct Item {
        int tag;
        QString title;
        RCFlatButton::Glyph glyph;
    };
    const QList<Item> items{
        {PLUGIN_BOARD_ITEM_ALBUM_TAG, QStringLiteral("相册"), RCFlatButton::Glyph::Album},
        {PLUGIN_BOARD_ITEM_CAMERA_TAG, QStringLiteral("拍摄"), RCFlatButton::Glyph::Camera},
        {PLUGIN_BOARD_ITEM_LOCATION_TAG, QStringLiteral("位置"), RCFlatButton::Glyph::Location},
        {PLUGIN_BOARD_ITEM_VOIP_TAG, QStringLiteral("语音通话"), RCFlatButton::Glyph::Call}};
    for (const auto& [tag, title, glyph] : items) {
        auto* button = new RCFlatButton(title, RCFlatButton::Look::Tile, pluginBoardView);
        button->setGlyph(glyph);
        button->setObjectName(QStringLiteral("pluginItem%1").arg(tag));
        m_pluginItems.append({tag, button});
        // The tag is copied by an init-capture because C++17 does not let a lambda capture a
        // structured binding by name.
        connect(button, &QPushButton::clicked, this, [this, tag = tag] {
            if (tag == PLUGIN_BOARD_ITEM_ALBUM_TAG) {
                openAlbum();
            } else if (tag == PLUGIN_BOARD_ITEM_CAMERA_TAG) {
                openCamera();
            } else {
                // Every tag other than album and camera ends in this notice.
                platform::AlertView::showAlert(QStringLiteral("提示"),
                                               QStringLiteral("桌面版暂不支持此功能"),
                                               {QStringLiteral("确定")});
            }
        });
    }
}

// Tiles 64 wide are placed every 80, at x 15, 95, 175 and 255. Places follow the order of the
// list, so after the second item is removed the third moves from 175 to 95 and no gap is left.
void RCConversationViewController::layoutPluginBoard() {
    int x = 15;
    for (const auto& item : std::as_const(m_pluginItems)) {
        item.second->setGeometry(x, 20, 64, 60);
        x += 80;
    }
}

QList<int> RCConversationViewController::pluginBoardItems() const {
    QList<int> tags;
    for (const auto& item : m_pluginItems) {
        tags << item.first;
    }
    return tags;
}

// Removes the first item with this tag; an unknown tag changes nothing. The button is read from
// its entry, so it is retired before the entry is removed.
void RCConversationViewController::removeItemFromPluginBoard(int tag) {
    for (qsizetype i = 0; i < m_pluginItems.size(); ++i) {
        if (m_pluginItems.at(i).first == tag) {
            // The item's own click may take it off.
            platform::retireWidget(m_pluginItems.at(i).second);
            m_pluginItems.removeAt(i);
            layoutPluginBoard();
            return;
        }
    }
}

void RCConversationViewController::openAlbum() {
    if (platform::Permissions::isRefused(platform::Permissions::photoLibrary())) {
        platform::AlertView::showAlert(QStringLiteral("提示"),
                                       QStringLiteral("请在设置中允许访问相册"),
                                       {QStringLiteral("确定")});
        return;
    }
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        return;
    }
    auto* album = new platform::PhotoPicker(1);
    album->setObjectName(QStringLiteral("imagePicker"));
    album->setPhotoBox(platform::PhotoScale::chatBox());
    // Taken off the window as any sheet is: the focus goes back to where it was, and the
    // picker goes on the next turn (its own tap is still running).
    const auto close = [guard = QPointer<platform::PhotoPicker>(album),
                        home = QPointer<platform::Window>(window)] {
        // Both pointers are guarded, as the picker or the window may be gone by the time a report
        // arrives.
        if (guard && home) {
            home->removeOverlay(guard);
        }
    };
    connect(album, &platform::PhotoPicker::didFinishPicking, this,
            [this, close](const QList<QImage>& photos) {
                // The sheet comes off before the photos are sent, each as a message of its own.
                close();
                for (const QImage& photo : photos) {
                    sendPhoto(photo);
                }
            });
    // Bound to the picker itself, so cancelling still closes the sheet if this conversation has
    // been destroyed.
    connect(album, &platform::PhotoPicker::didCancel, album, close);
    window->addOverlay(album, platform::OverlayKind::Sheet);
    album->setGeometry(QRect(QPoint(0, 0), platform::Device::screenSize()));
    album->show();
}

void RCConversationViewController::openCamera() {
    if (platform::Permissions::isRefused(platform::Permissions::camera())) {
        platform::AlertView::showAlert(QStringLiteral("提示"),
                                       QStringLiteral("请在设置中允许访问相机"),
                                       {QStringLiteral("确定")});
        return;
    }
    // The photo comes through a callback, which may run after the conversation is closed; the
    // guard then drops it.
    QPointer<RCConversationViewController> self(this);
    platform::Camera::takePhoto(this, [self](const QImage& photo) {
        if (!self) {
            return;
        }
        if (photo.isNull()) {
            platform::AlertView::showAlert(QStringLiteral("提示"),
                                           platform::PhotoScale::unreadableText(),
                                           {QStringLiteral("确定")});
            return;
        }
        // The shot is fitted to the chat box here; openAlbum hands the same box to the picker
        // instead.
        self->sendPhoto(platform::PhotoScale::fitted(photo, platform::PhotoScale::chatBox()));
    });
}

void RCConversationViewController::sendPhoto(const QImage& image) {
    if (image.isNull()) {
        return;
    }
    sendMessage(RCImageMessage::messageWithImage(image), QStringLiteral("[图片]"));
}

// With an imageUri this runs twice: the first call downloads the file, and the callback calls
// again without a uri to open the preview. Data that does not decode as JPEG falls back to the
// image passed in, so a tap can still show something.
void RCConversationViewController::showImage(const QImage& image, const QString& imageUri) {
    if (!imageUri.isEmpty()) {
        RCIM::shared()->downloadFile(imageUri, this, [this, image](const QByteArray& data) {
            const QImage full = QImage::fromData(data, "JPEG");
            showImage(full.isNull() ? image : full);
        });
        return;
    }
    platform::Window* window = platform::Window::keyWindow();
    if (!window || image.isNull()) {
        return;
    }
    auto* preview = new RCImagePreview(image);
    window->addOverlay(preview, platform::OverlayKind::Sheet);
    platform::Window::setEscapeAction(preview, [preview] { preview->deleteLater(); });
    preview->setGeometry(QRect(QPoint(0, 0), platform::Device::screenSize()));
    preview->show();
}

// Input of nothing but spaces is not sent and stays in the field. For text the message itself is
// also the push content.
void RCConversationViewController::sendTyped() {
    const QString text = inputTextView->text().trimmed();
    if (text.isEmpty()) {
        return;
    }
    inputTextView->clear();
    sendMessage(std::make_shared<RCTextMessage>(text), text);
}

// RCIM returns the message at once and it is shown straight away. Both callbacks end in
// sendFinished, with 0 for success or the error code, and the messageId ties the result to the row
// added here.
void RCConversationViewController::sendMessage(const RCMessageContentPtr& content,
                                               const QString& pushContent) {
    if (!content) {
        return;
    }
    const RCMessage message = RCIM::shared()->sendMessage(
        conversationType, targetId, content, pushContent, this,
        [this](const RCMessage& sent) { sendFinished(0, sent); },
        [this](int code, const RCMessage& failed) { sendFinished(code, failed); });
    appendAndDisplayMessage(message);
}

void RCConversationViewController::sendFinished(int code, const RCMessage& message) {
    // The row is updated first, so an override of didSendMessage finds the new status already in
    // the list.
    updateRow(message);
    didSendMessage(code, message.content);
}

// The question keeps the messageId and not the row number, because rows may be added while the
// alert is open.
void RCConversationViewController::didTapMessageFailedStatusView(qint64 messageId) {
    // The alert holds every touch until it is answered; the answer is checked again then.
    platform::AlertView::showAlert(QStringLiteral("提示"), QStringLiteral("重发该消息？"),
                                   {QStringLiteral("取消"), QStringLiteral("重发")}, this,
                                   [this, messageId](int index) {
                                       // Buttons are counted in the order given: 0 cancels and 1
                                       // sends again.
                                       if (index == 1) {
                                           resendMessage(messageId);
                                       }
                                   });
}

// Returns true only when RCIM has taken the message again. An id that is not listed, a message
// that has not failed, one without content or a refusal by RCIM gives false and leaves the row as
// it was.
bool RCConversationViewController::resendMessage(qint64 messageId) {
    for (qsizetype i = conversationDataRepository.size() - 1; i >= 0; --i) {
        RCMessage& shown = conversationDataRepository[i];
        if (shown.messageId != messageId) {
            continue;
        }
        // The status may have changed since the alert opened, for example through messageSentLate;
        // sending again then would deliver the message twice.
        if (shown.sentStatus != SentStatus_FAILED || !shown.content) {
            return false;
        }
        const auto text = shown.contentAs<RCTextMessage>();
        // Text is pushed in full, as in sendTyped; other kinds use their digest.
        const QString pushContent = text ? text->content : shown.content->conversationDigest();
        if (!RCIM::shared()->resendMessage(
                shown, pushContent, this, [this](const RCMessage& sent) { sendFinished(0, sent); },
                [this](int code, const RCMessage& failed) { sendFinished(code, failed); })) {
            return false;
        }
        // Changed only after RCIM has accepted, so a refused message still shows as failed and can
        // be tried again.
        shown.sentStatus = SentStatus_SENDING;
        if (conversationMessageCollectionView) {
            conversationMessageCollectionView->reloadRowsAtIndexPaths(
                {platform::IndexPath(0, int(i))});
        }
        return true;
    }
    return false;
}

// Does nothing by itself; an override learns of each finished send or resend, with status 0 for
// success.
void RCConversationViewController::didSendMessage(int status, const RCMessageContentPtr& content) {
    Q_UNUSED(status);
    Q_UNUSED(content);
}

// Copies only the status and the time; the content shown stays. messageSentLate is connected
// without a check of the conversation, so an id with no row here is simply ignored. The search
// starts at the end, where the newest messages are.
void RCConversationViewController::updateRow(const RCMessage& message) {
    for (qsizetype i = conversationDataRepository.size() - 1; i >= 0; --i) {
        if (conversationDataRepository.at(i).messageId == message.messageId) {
            conversationDataRepository[i].sentStatus = message.sentStatus;
            conversationDataRepository[i].sentTime = message.sentTime;
            if (conversationMessageCollectionView) {
                conversationMessageCollectionView->reloadRowsAtIndexPaths(
                    {platform::IndexPath(0, int(i))});
            }
            return;
        }
    }
}

// The list grows before the table is told, so the new row is the last index: with 20 messages
// shown it is row 20. Before the view is loaded only the list grows, and viewDidLoad then replaces
// it with the stored messages.
void RCConversationViewController::appendAndDisplayMessage(const RCMessage& message) {
    conversationDataRepository.append(message);
    if (conversationMessageCollectionView) {
        conversationMessageCollectionView->insertRowsAtIndexPaths(
            {platform::IndexPath(0, int(conversationDataRepository.size() - 1))});
        scrollToBottomAnimated(true);
    }
}

void RCConversationViewController::scrollToBottomAnimated(bool animated) {
    // An empty list has no last row; size - 1 would ask for row -1.
    if (conversationMessageCollectionView && !conversationDataRepository.isEmpty()) {
        conversationMessageCollectionView->scrollToRowAtIndexPath(
            platform::IndexPath(0, int(conversationDataRepository.size() - 1)),
            platform::TableView::ScrollPosition::Bottom, animated);
    }
}

// Fetches the page before the oldest message shown and returns whether any rows were added. An
// empty conversation asks from 0, but an oldest message whose id is 0 gives no position to ask
// from, so nothing is fetched.
bool RCConversationViewController::loadMoreHistory() {
    const qint64 oldest =
        conversationDataRepository.isEmpty() ? 0 : conversationDataRepository.first().messageId;
    if (oldest == 0 && !conversationDataRepository.isEmpty()) {
        return false;
    }
    const QList<RCMessage> older =
        RCIM::shared()->getHistoryMessages(conversationType, targetId, oldest, kPageSize);
    if (older.isEmpty()) {
        return false;
    }
    platform::TableView* table = conversationMessageCollectionView;
    // Read before the insert, because this is the position to be kept.
    const int offset = table->contentOffset().y();
    // Going backwards while prepending keeps the page's own order: 1, 2, 3 put before 4, 5 gives
    // 1, 2, 3, 4, 5.
    for (auto it = older.crbegin(); it != older.crend(); ++it) {
        conversationDataRepository.prepend(*it);
    }
    QList<platform::IndexPath> rows;
    rows.reserve(older.size());
    for (int row = 0; row < int(older.size()); ++row) {
        rows.append(platform::IndexPath(0, row));
    }
    // The new rows go above; the rows in sight stay where they were on the screen.
    table->beginUpdates();
    table->insertRowsAtIndexPaths(rows);
    // The added height runs from the top of row 0 to the bottom of the last new row. Three new
    // rows of 60 give 180, so an offset of 10 becomes 190 and the same messages stay in view.
    const QRect last = table->rectForRowAtIndexPath(platform::IndexPath(0, int(older.size()) - 1));
    const int added =
        last.top() + last.height() - table->rectForRowAtIndexPath(platform::IndexPath(0, 0)).top();
    table->setContentOffset(QPoint(0, offset + added));
    table->endUpdates();
    return true;
}

void RCConversationViewController::received(const RCMessage& message) {
    // The signal also brings messages of other conversations; both the type and the id must match.
    if (message.conversationType != conversationType || message.targetId != targetId) {
        return;
    }
    appendAndDisplayMessage(message);
    // A message that arrives while the conversation is on the screen counts as read at once.
    markShownRead();
}

void RCConversationViewController::markShownRead() {
    if (isVisible() && !targetId.isEmpty()) {
        RCIM::shared()->clearMessagesUnreadStatus(targetId);
    }
}

RCMessageCell* RCConversationViewController::cellForItemAtIndexPath(int row) {
    const RCMessage& message = conversationDataRepository.at(row);
    RCMessageCell* cell = dequeueReusableMessageCell(message.objectName);
    // Needed for new and reused cells alike, as a reused one still holds its former message.
    cell->setDataModel(message);
    return cell;
}

// Heights are cached by messageId and not by row, so they stay right when loadMoreHistory inserts
// rows above.
QSize RCConversationViewController::sizeForItemAtIndexPath(int row) {
    const RCMessage& message = conversationDataRepository.at(row);
    const QString id =
        m_factories.contains(message.objectName) ? message.objectName : kUnknownIdentifier;
    // A message's height changes only with the width: measured once, then kept.
    if (m_heightWidth != width()) {
        m_heights.clear();
        m_heightWidth = width();
    }
    const auto known = m_heights.constFind(message.messageId);
    if (known != m_heights.constEnd()) {
        return {width(), known.value()};
    }
    // Counts real measurements only; a height found in the cache returns before this.
    ++m_measurements;
    int height = 0;
    if (const auto measure = m_heightFunctions.constFind(id); measure != m_heightFunctions.cend()) {
        height = (*measure)(message, width());
    } else {
        // Without a height function a temporary cell is built, filled and measured, then deleted
        // at the end of the block without being shown.
        std::unique_ptr<RCMessageCell> probe(m_factories.value(id)(id));
        probe->setDataModel(message);
        height = probe->rowHeight(width());
    }
    // Messages with id 0 cannot be told apart and would share one cached height, so they are
    // measured each time.
    if (message.messageId != 0) {
        m_heights.insert(message.messageId, height);
    }
    return {width(), height};
}

void RCConversationViewController::willDisplayMessageCell(RCMessageCell* cell, int row) {
    Q_UNUSED(cell);
    Q_UNUSED(row);
}

int RCConversationViewController::numberOfRowsInSection(platform::TableView*, int) {
    return int(conversationDataRepository.size());
}

platform::TableViewCell* RCConversationViewController::cellForRowAtIndexPath(
    platform::TableView*, const platform::IndexPath& indexPath) {
    return cellForItemAtIndexPath(indexPath.row);
}

// The table needs only the height; the width in the size is the view's own.
int RCConversationViewController::heightForRowAtIndexPath(platform::TableView*,
                                                          const platform::IndexPath& indexPath) {
    return sizeForItemAtIndexPath(indexPath.row).height();
}

void RCConversationViewController::willDisplayCell(platform::TableView*,
                                                   platform::TableViewCell* cell,
                                                   const platform::IndexPath& indexPath) {
    // Passes the call on with a plain row number; a cell of another class gives null here and is
    // left alone.
    if (auto* messageCell = qobject_cast<RCMessageCell*>(cell)) {
        willDisplayMessageCell(messageCell, indexPath.row);
    }
}

}  // namespace kits::im
