#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QPushButton;
class QWidget;

namespace ui {
class SheetMask;
}

namespace account {

// The customer-service hotline sheet: a white panel 200 high that slides up from the bottom of
// the key window with a call button, the number as shown and "取消". Nothing dims the screen,
// but a clear mask under the panel holds the rest of the window as every sheet does: a click
// beside the panel, or Escape, closes the sheet and reaches nothing behind it. Panel and mask
// are overlays of kinds Sheet and Mask, so a sign-out takes them away with the other sheets.
class HotlineSheet : public QObject {
    Q_OBJECT
public:
    static constexpr int kPanelHeight = 200;
    static constexpr int kAnimationMs = 300;

    explicit HotlineSheet(QObject* parent = nullptr);
    ~HotlineSheet() override;

    // The number as shown and as dialled (digits only).
    void setNumber(const QString& display, const QString& digits);

    // true slides the panel in, false slides it out and then takes it off the window.
    void showMask(bool show);
    void colose();
    // Dials the number through the URL opener; false when it is not a number one can dial.
    bool callphone();

    bool isOpen() const { return m_open; }
    // Null while the sheet is not on the window.
    QWidget* panel() const { return m_panel; }
    ui::SheetMask* mask() const;

private:
    void build();
    // Takes the panel and the mask off the window.
    void takeOff();

    QString m_display;
    QString m_digits;
    QPointer<QWidget> m_panel;
    QPointer<ui::SheetMask> m_mask;
    bool m_open = false;
    int m_generation = 0;  // a newer slide cuts the older one short
};

}  // namespace account
