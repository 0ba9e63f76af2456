#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QPushButton;
class QWidget;

namespace account {

// The customer-service hotline sheet: a white panel 200 high that slides up from the bottom of
// the key window with a call button, the number as shown and "取消". There is no dimming mask.
// The panel is a sheet overlay, so a sign-out takes it away with the other sheets.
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

private:
    void build();

    QString m_display;
    QString m_digits;
    QPointer<QWidget> m_panel;
    bool m_open = false;
    int m_generation = 0;  // a newer slide cuts the older one short
};

}  // namespace account
