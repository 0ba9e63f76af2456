#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QToolButton>

namespace platform {

class TabBar;

// A round button floating over one tab bar item ("centerButton"). A tap opens a small panel of
// option buttons ("centerOption<index>") above it; choosing one closes the panel and emits
// optionSelected(index); a tap beside the options closes it. The panel is a pop-up of the
// window (an overlay over the host), so it holds the keyboard and the mouse by the window's
// rules: its first option has the focus, Return takes the focused one, Escape closes it and the
// focus goes back to this button.
class FloatingOptionsButton : public QToolButton {
    Q_OBJECT
public:
    struct Option {
        QString title;
        QIcon image;
    };

    // host: the widget the panel covers (the tab bar controller).
    explicit FloatingOptionsButton(QWidget* host);
    ~FloatingOptionsButton() override;

    void setImages(const QIcon& closed, const QIcon& open);
    void setOptions(const QList<Option>& options);
    QList<Option> options() const { return m_options; }

    bool isOpen() const;
    void open();
    void close();
    // The panel while open, else null.
    QWidget* optionsPanel() const { return m_panel; }

    // Centres the button on the tab bar's item at index.
    void placeOver(const TabBar* bar, int index);

Q_SIGNALS:
    void optionSelected(int index);

private:
    void toggle();
    void updateIcon();
    void takeOffPanel();

    QPointer<QWidget> m_host;
    QList<Option> m_options;
    QIcon m_closedImage;
    QIcon m_openImage;
    QPointer<QWidget> m_panel;
};

}  // namespace platform
