#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace platform {

// A short notice in a dark rounded box: text with an optional detail line that hides itself
// after a while (platform clock), or a busy box that stays until hidden. A text HUD lets touches
// through; a busy one takes the touches over its view.
class Hud : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultDurationMs = 1500;

    // On view (the key window's overlay layer when null), hidden after durationMs.
    static Hud* showText(const QString& text, const QString& detail = {}, QWidget* view = nullptr,
                         int durationMs = kDefaultDurationMs);
    // Stays until hideHud().
    static Hud* showBusy(const QString& text = {}, QWidget* view = nullptr);
    ~Hud() override;

    QString text() const { return m_text; }
    QString detailText() const { return m_detail; }
    void hideHud();

    // The HUDs on screen, bottom to top, and the text of the top one (empty when none).
    static QList<Hud*> visibleHuds();
    static QString visibleText();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Hud(const QString& text, const QString& detail, bool busy);
    static void place(Hud* hud, QWidget* view);
    void layoutBox();

    QString m_text;
    QString m_detail;
    bool m_busy = false;
    QWidget* m_box = nullptr;
};

}  // namespace platform
