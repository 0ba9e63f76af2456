#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace platform {

// A one-line notice over the status bar for a few seconds, in a named style. A newer notice
// replaces the one showing. Touches pass through it.
class StatusBarNotice : public QWidget {
    Q_OBJECT
public:
    static void registerStyle(const QString& name, const QFont& font, const QColor& barColor,
                              const QColor& textColor);
    static bool hasStyle(const QString& name);
    // An unknown style falls back to the default look.
    static StatusBarNotice* show(const QString& text, int durationMs, const QString& style = {});
    // The text showing, or empty.
    static QString visibleText();
    static StatusBarNotice* current();

    QString text() const { return m_text; }
    QString styleName() const { return m_style; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusBarNotice(const QString& text, const QString& style);
    void close();

    QString m_text;
    QString m_style;
};

}  // namespace platform
