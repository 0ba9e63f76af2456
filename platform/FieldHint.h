#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {

class PlaceWatch;
class PlainLabel;

// The short notice at a field that refused what the person typed or pasted: what the field takes
// ("只能输入数字和一个小数点"). A dark rounded box, as a text HUD is, right under the field (above
// it when the window has no room there), on top of the field's window and open to every touch; it
// follows the field when a form moves. A screen reader is told it as an alert, and the field's
// accessible description holds it while it shows.
class FieldHint : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 4;  // points between the field and the box

    // For field; shows nothing yet.
    explicit FieldHint(QWidget* field);
    ~FieldHint() override;

    void showText(const QString& text);
    // Hides it and gives the field its own description back.
    void dismiss();
    bool isShown() const { return m_shown; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_field;
    PlainLabel* m_label;
    PlaceWatch* m_placeWatch;
    QString m_fieldDescription;
    bool m_shown = false;
};

}  // namespace platform
