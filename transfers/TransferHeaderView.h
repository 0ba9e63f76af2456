#pragma once

#include <QJsonObject>
#include <QWidget>

namespace platform {
class AttributedLabel;
class PlainLabel;
class RemoteImageView;
}  // namespace platform

namespace transfers {

// The head of a transfer's detail, for takers and for its publisher alike: the publisher's
// round avatar and name, the business type, the status, the amount in 万, the time, the place
// and the two counters ("转单数 ", "查看数 ").
class TransferHeaderView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 150;

    explicit TransferHeaderView(QWidget* parent = nullptr);

    // The avatar, once: a later fill leaves it.
    void setAvatar(const QString& url);
    // Everything but the avatar and the status.
    void fill(const QJsonObject& record);
    // The status label by the detail's coding; other codes leave it as it is.
    void showStatus(const QString& status);

    platform::PlainLabel* statusLabel = nullptr;
    platform::RemoteImageView* avatar = nullptr;
    platform::PlainLabel* catname = nullptr;
    platform::PlainLabel* time = nullptr;
    platform::PlainLabel* name = nullptr;
    platform::AttributedLabel* money = nullptr;
    platform::PlainLabel* place = nullptr;
    platform::AttributedLabel* snum = nullptr;
    platform::AttributedLabel* viewnum = nullptr;
};

}  // namespace transfers
