#pragma once

#include <QWidget>

#include "ui/PhotoSlot.h"

class QLabel;

namespace platform {
class KeyboardAccessoryBar;
class TextField;
}  // namespace platform

namespace valuation {

class RemarksTextView;

// The form of a valuation from certificate photos: the community's name (25 characters), the
// remarks (140) and one photo group "img_fangben" of four thumbnails, "房本照片(最多4张)". The
// request screen starts it empty; the edit screen fills it from a record.
class haveRoomCerView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kSlotKey = QStringLiteral("img_fangben");
    static constexpr int kCommunityLimit = 25;
    static constexpr int kPhotoLimit = 4;
    static constexpr int kRemarksLift = -90;

    explicit haveRoomCerView(ui::PhotoSlot::Kind kind = ui::PhotoSlot::Kind::Fresh,
                             QWidget* parent = nullptr);

    platform::TextField* inputTextField = nullptr;
    RemarksTextView* contentTextView = nullptr;
    QWidget* infoView1 = nullptr;
    ui::PhotoSlot* infoView2 = nullptr;

    ui::PhotoSlot* photoSlot() const { return infoView2; }
    // Ends editing in the form.
    void resignKeyboard();

private:
    platform::KeyboardAccessoryBar* m_bar = nullptr;
};

}  // namespace valuation
