#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace platform {
class PlainLabel;
class RemoteImageView;
}  // namespace platform

namespace ui {

// What stands for a product's logo until the logo has loaded: a box of the logo's frame and
// background with a 0.55-point border in 0xCCCCCC, holding the first character of the product's
// title in the accent colour. It lies over the logo (as its child) and goes once the logo has
// loaded without an error; after an error it stays, so the initial stands for the logo.
class LogoPlaceholder : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kBorderWidth = 0.55;

    // Covers logo; the initial is "Helvetica-light" letterSize (24 in rows, 30 on pages).
    explicit LogoPlaceholder(platform::RemoteImageView* logo, qreal letterSize = 30);

    // Shows the initial of title and loads url into the logo. A row filled again for another
    // record calls it again: the earlier record's initial and pending logo are dropped.
    void showLogo(const QString& title, const QUrl& url);

    QString letter() const;
    platform::PlainLabel* letterLabel() const { return m_letter; }
    QColor borderColor() const;
    QColor backgroundColor() const;

    // The first character a reader sees (a whole surrogate pair or combined character); empty
    // for an empty title.
    static QString firstCharacter(const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::RemoteImageView* m_logo = nullptr;
    platform::PlainLabel* m_letter = nullptr;
    quint64 m_shown = 0;  // which showLogo a logo result belongs to
};

}  // namespace ui
