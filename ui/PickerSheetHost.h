#pragma once

#include <QObject>
#include <QPointer>

#include "ui/ZHPickViewDelegate.h"

class QWidget;

namespace ui {

class SheetMask;
class ZHPickView;

// A picker sheet over a dimming mask, the way every form shows one. open() fades the mask in
// over the window and slides the ZHPickView up over it. "　取消", a tap on the mask and close()
// take both away, and the delegate hears toobarBackBtnHaveClick(); "确定　" goes to the
// delegate's toobarDonBtnHaveClick() and leaves both up until the screen calls close(). Mask
// and sheet are window overlays (kinds Mask and Sheet), so sign-out clears them; the host is
// owned by its screen and takes them along when the screen goes, telling the screen nothing.
class PickerSheetHost : public QObject, public ZHPickViewDelegate {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 300;

    explicit PickerSheetHost(QWidget* screen);
    ~PickerSheetHost() override;

    // Shows picker (named "pickview"; the host takes it) for delegate, whose QObject, when it is
    // one, is held weakly. A sheet still open is closed first.
    void open(ZHPickView* picker, ZHPickViewDelegate* delegate);
    // Takes the sheet and the mask away; the delegate hears toobarBackBtnHaveClick().
    void close();
    // From open() until the sheet goes (a screen's isPick).
    bool isOpen() const { return m_open; }
    ZHPickView* pickView() const;
    SheetMask* mask() const;

    void toobarDonBtnHaveClick(ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override;

private:
    ZHPickViewDelegate* delegate() const;
    void fadeMask(bool in);

    QPointer<QWidget> m_screen;
    QPointer<ZHPickView> m_picker;
    QPointer<SheetMask> m_mask;
    ZHPickViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    bool m_open = false;
};

}  // namespace ui
