#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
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

    // The segment button at index (objectName "segment<index>"), for tests and layout.
    QPushButton* segmentButton(int index) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(int index);

private:
    void userClicked(int index);
    void restyle();

    QList<QPushButton*> m_buttons;
    QButtonGroup* m_group = nullptr;
    int m_selected = NoSegment;
    QColor m_tint{0x7B, 0x1A, 0xD9};
};

}  // namespace platform
