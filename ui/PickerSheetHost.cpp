#include "ui/PickerSheetHost.h"

#include <QWidget>

#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/Window.h"
#include "ui/Overlays.h"
#include "ui/SheetMask.h"
#include "ui/ZHPickView.h"

namespace ui {

PickerSheetHost::PickerSheetHost(QWidget* screen) : QObject(screen), m_screen(screen) {}

// The host goes with its screen, whose other members may be gone already (or go next): the
// sheet it takes along tells nobody, and no delegate of a half-destroyed screen is called.
PickerSheetHost::~PickerSheetHost() {
    m_open = false;
    m_delegate = nullptr;
    m_delegateGuard.clear();
    if (ZHPickView* picker = m_picker) {
        disconnect(picker, nullptr, this, nullptr);
        picker->setDelegate(nullptr);
        delete picker;
    }
    if (SheetMask* mask = m_mask) {
        delete mask;
    }
}

ZHPickView* PickerSheetHost::pickView() const {
    return m_picker;
}

SheetMask* PickerSheetHost::mask() const {
    return m_mask;
}

void PickerSheetHost::open(ZHPickView* picker, ZHPickViewDelegate* delegate) {
    if (!picker) {
        return;
    }
    if (m_open) {
        close();
    }
    m_delegate = delegate;
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateGuard = object;
    m_delegateIsObject = object != nullptr;
    m_open = true;
    fadeMask(true);
    picker->setObjectName(QStringLiteral("pickview"));
    picker->setDelegate(this);
    m_picker = picker;
    // A sheet taken off the window from outside (a session end clears every sheet) closes too,
    // so the screen can open the next one.
    // (A widget tells it is destroyed while guarded pointers still hold it.)
    connect(picker, &QObject::destroyed, this, [this, picker] {
        if (m_open && (m_picker.isNull() || m_picker.data() == picker)) {
            toobarBackBtnHaveClick();
        }
    });
    picker->show();
}

void PickerSheetHost::close() {
    if (ZHPickView* picker = m_picker) {
        m_picker.clear();
        picker->remove();  // tells toobarBackBtnHaveClick
    } else if (m_open) {
        toobarBackBtnHaveClick();
    }
}

ZHPickViewDelegate* PickerSheetHost::delegate() const {
    if (!m_delegate || (m_delegateIsObject && !m_delegateGuard)) {
        return nullptr;
    }
    return m_delegate;
}

void PickerSheetHost::toobarDonBtnHaveClick(ZHPickView* pickView, const QString& resultString) {
    if (ZHPickViewDelegate* target = delegate()) {
        target->toobarDonBtnHaveClick(pickView, resultString);
    }
}

void PickerSheetHost::toobarBackBtnHaveClick() {
    m_picker.clear();
    if (!m_open) {
        return;
    }
    m_open = false;
    fadeMask(false);
    if (ZHPickViewDelegate* target = delegate()) {
        target->toobarBackBtnHaveClick();
    }
}

// The mask fades in under a new sheet and out after the last one; a new sheet gets a new mask
// while the old one is still fading.
void PickerSheetHost::fadeMask(bool in) {
    SheetMask* mask = m_mask;
    if (in && !mask) {
        mask = new SheetMask(QStringLiteral("关闭选择"), [self = QPointer<PickerSheetHost>(this)] {
            if (self) {
                self->close();
            }
        });
        mask->setAlpha(0);
        windowOf(m_screen)->addOverlay(mask, platform::OverlayKind::Mask);
        mask->setGeometry(QRect(QPoint(0, 0), platform::Device::screenSize()));
        m_mask = mask;
    }
    if (!mask) {
        return;
    }
    if (!in) {
        m_mask.clear();
    }
    const qreal from = mask->alpha();
    const qreal to = in ? 1.0 : 0.0;
    platform::Animation::run(
        kFadeMs, mask, [mask, from, to](qreal t) { mask->setAlpha(from + (to - from) * t); },
        [mask, in] {
            if (!in) {
                takeOffWindow(mask);
            }
        });
}

}  // namespace ui
