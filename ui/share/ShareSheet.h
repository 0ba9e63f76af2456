#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/RemoteImageView.h"

class QJsonObject;
class QWidget;

namespace ui {

// The share sheet a screen hosts: a dimming mask over the whole window and a white panel that
// slides up from the bottom edge with "微信" (a WeChat chat), "朋友圈" (WeChat Moments) and
// "取消". The host forwards its showMask / closePick / openWX / openPYQ to it and fills in
// shareUrl and shareContent. A share goes through the share kit; its result shows "成功" /
// "分享成功" or "抱歉" / "分享失败" with "好". The mask and the panel are on the key window
// only while the sheet is open (as a mask and a sheet overlay, so sign-out clears them).
class ShareSheet : public QObject {
    Q_OBJECT
public:
    static constexpr int kPanelHeight = 200;
    static constexpr int kAnimationMs = 300;
    static constexpr int kSuccessCode = 200;

    // host: the screen the share is presented from; the sheet lives as long as it.
    explicit ShareSheet(QWidget* host);
    ~ShareSheet() override;

    QString shareUrl;
    QString shareContent;
    // The images sent to each target; a null image sends none.
    std::function<QImage()> chatImage;
    std::function<QImage()> momentsImage;
    // The link, the text and the picture of a share at once. The picture loads now, into a hidden
    // view on the host named "shareImg", so that a share can carry it once it has come; until
    // then, and when it fails, both targets send none. Only an http(s) picture is fetched.
    void setShare(const QString& url, const QString& content, const QString& icon);
    // The same from a reply's "share" object: "url", "content", "icon".
    void setShare(const QJsonObject& share);
    // Null before setShare.
    platform::RemoteImageView* imageView() const { return image_; }

    // Whether a WeChat-chat share closes the sheet too (the web pages leave it open).
    bool closesAfterChat = false;

    void showMask(bool show);
    void closePick();
    void openWX();
    void openPYQ();

    bool isOpen() const { return open_; }
    // Null while the sheet is not on the window.
    QWidget* mask() const { return mask_; }
    QWidget* panel() const { return panel_; }

private:
    void build();
    void animateTo(bool open);
    void share(bool moments);

    QPointer<QWidget> host_;
    QPointer<platform::RemoteImageView> image_;
    QPointer<QWidget> mask_;
    QPointer<QWidget> panel_;
    bool open_ = false;
    int generation_ = 0;  // a newer animation cuts the older one short
};

}  // namespace ui
