#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// The IM kit's colours and fonts in one place. The kit sits below ui/ and cannot take
// ui::theme; its fonts are the application's own installed family, its colours go through the
// platform's one hex-colour helper.
namespace kits::im::style {

inline constexpr quint32 kChatBackground = 0xF1F1F1;  // between the bubbles
inline constexpr quint32 kSentBubble = 0xB695E8;
inline constexpr quint32 kReceivedBubble = 0xFFFFFF;
inline constexpr quint32 kSentText = 0xFFFFFF;
inline constexpr quint32 kReceivedText = 0x000000;
inline constexpr quint32 kPortrait = 0xC9C9C9;
inline constexpr quint32 kNameText = 0x888888;
inline constexpr quint32 kStatusText = 0x999999;
inline constexpr quint32 kPhotoPlaceholder = 0xE5E5E5;
inline constexpr quint32 kInputBar = 0xF8F8F8;
inline constexpr quint32 kHairline = 0xDDDDDD;
inline constexpr quint32 kControlGlyph = 0x888888;  // the "+" of the input bar

inline constexpr int kTextSize = 15;  // a text message
inline constexpr int kNameSize = 11;
inline constexpr int kStatusSize = 10;
inline constexpr int kVoiceSize = 14;
inline constexpr int kNoticeSize = 12;
inline constexpr int kPortraitTextSize = 15;
inline constexpr int kButtonSize = 15;  // the input bar's titles

QColor color(quint32 rgb, qreal alpha = 1.0);
// The application's font at a pixel size.
QFont font(int pixelSize);
// Font and text colour through the palette (a style sheet per widget would cost a style pass
// on every reused row).
void setLabelStyle(QLabel* label, int pixelSize, quint32 textColor);
void setTextColor(QWidget* widget, quint32 textColor);

}  // namespace kits::im::style

namespace kits::im {

// A label on a rounded fill that it draws itself: the kit's bubbles, pills and portraits.
class RCRoundedLabel : public QLabel {
public:
    explicit RCRoundedLabel(QWidget* parent = nullptr);
    // radius < 0: a circle (or a pill) of the label's height.
    void setFill(const QColor& fill, qreal radius);
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintFill();

private:
    QColor m_fill = Qt::transparent;
    qreal m_radius = 0;
};

// The input bar's buttons as the phone draws them: no frame, no desktop button face. A title
// button is its title in the tint; the plug-in button is a "+" in a thin circle; a board item is
// a rounded white tile with its glyph and its title.
class RCFlatButton : public QPushButton {
public:
    enum class Look { Title, PlusCircle, Tile };
    // What a tile shows of its item, drawn in the glyph grey.
    enum class Glyph { None, Album, Camera, Location, Call };
    RCFlatButton(const QString& title, Look look, QWidget* parent = nullptr);
    Look look() const { return m_look; }
    void setGlyph(Glyph glyph);
    Glyph glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
    Glyph m_glyph = Glyph::None;
};

// The chat input bar (the IM conversation's, the support chat's): its grey band and top hairline,
// and the white rounded box around its text field, which draws no frame of its own.
class RCInputBar : public QWidget {
public:
    explicit RCInputBar(QWidget* parent = nullptr);
    void setField(QLineEdit* field);
    // The bar's send button: a click on it while the field is typed in ends that editing, as
    // any button does, and then gives the field the focus again, as the phone keeps its
    // keyboard up, so the next message is typed straight away.
    void setSendButton(QAbstractButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QLineEdit> m_field;
    bool m_typingAtPress = false;
};

}  // namespace kits::im
