#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>
#include <QWidget>

class QPushButton;

namespace platform {

// A row of mutually exclusive segments with titles. A user's tap on another segment changes
// the selection and emits valueChanged; selecting in code does not emit.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int NoSegment = -1;

    explicit SegmentedControl(const QStringList& titles = {}, QWidget* parent = nullptr);

    void setTitles(const QStringList& titles);  // selection becomes NoSegment
    QStringList titles() const;
    int numberOfSegments() const { return int(m_buttons.size()); }
    QString titleForSegmentAtIndex(int index) const;
    void setTitle(const QString& title, int index);

    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);  // out of range: NoSegment

    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);

    // A flat look in place of the tinted one: the control's background, the titles' colour
    // and font, the selected title's colour and the selection indicator (the selected
    // segment's fill), and a one-point border in border's colour when it is valid.
    struct Appearance {
        QColor background;
        QColor titleColor;
        QColor selectedTitleColor;
        QColor indicatorColor;
        QFont font;
        QColor border{};
    };
    void setAppearance(const Appearance& appearance);
    bool hasAppearance() const { return m_hasAppearance; }
    // The indicator's opacity (dimmed while the pages are pulled past an edge).
    qreal indicatorAlpha() const { return m_indicatorAlpha; }
    void setIndicatorAlpha(qreal alpha);
    QColor selectedTitleColor() const;
    void setSelectedTitleColor(const QColor& color);

    // The segment button at index (objectName "segment<index>"), for tests and layout.
    QPushButton* segmentButton(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

Q_SIGNALS:
    void valueChanged(int index);

private:
    void userClicked(int index);
    void restyle();
    void restyleFlat();

    QList<QPushButton*> m_buttons;
    int m_selected = NoSegment;
    QColor m_tint{0x7B, 0x1A, 0xD9};
    Appearance m_appearance;
    bool m_hasAppearance = false;
    qreal m_indicatorAlpha = 1.0;
};

}  // namespace platform
