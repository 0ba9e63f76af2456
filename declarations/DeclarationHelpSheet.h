#pragma once

#include <QWidget>

class QPushButton;

namespace platform {
class PlainLabel;
}

namespace declarations {

// What the declaration form's rate means, on a screen-sized grey sheet over the window: the
// rate's name, a line, one sentence, and "我知道啦". It slides up to y 20 in 0.35 seconds and
// down and away in 0.25; sign-out clears it with the other sheets.
class DeclarationHelpSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInMs = 350;
    static constexpr int kOutMs = 250;
    static constexpr int kTop = 20;

    // feeRate: the service-fee rate ("成单费率"), else the deal rate ("成单利率").
    explicit DeclarationHelpSheet(bool feeRate);

    // Puts the sheet on the key window below its bottom edge and slides it up.
    void slideIn();
    // Slides it down and deletes it.
    void slideOut();

    platform::PlainLabel* titleLabel() const { return m_title; }
    platform::PlainLabel* textLabel() const { return m_text; }
    QPushButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

protected:
    // A pop-up: the window gives it the focus, which goes to "我知道啦"; Return and Escape
    // close it as that button does.
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void slideTo(int y, int ms, std::function<void()> done);

    platform::PlainLabel* m_title = nullptr;
    platform::PlainLabel* m_text = nullptr;
    QPushButton* m_close = nullptr;
    bool m_leaving = false;
};

}  // namespace declarations
