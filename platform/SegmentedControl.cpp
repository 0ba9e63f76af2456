/*
 * Builds a row of checkable buttons and keeps the selection itself, in m_selected. Every change of
 * selection, colour or look ends in restyle(), which rewrites each button's checked state and
 * style sheet from the members, so the buttons never decide what is selected. Once an appearance
 * has been set, restyle() hands over to restyleFlat() and paintEvent() adds the border. Only
 * userClicked() emits valueChanged; the setters change the selection silently.
 */
#include "platform/SegmentedControl.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include "platform/RetireWidget.h"

namespace platform {

namespace {
constexpr int kMinimumHeight = 29;  // the phone's segmented control
}  // namespace

SegmentedControl::SegmentedControl(const QStringList& titles, QWidget* parent) : QWidget(parent) {
    // The layout must exist before setTitles(), which adds the buttons to it.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setTitles(titles);
}

void SegmentedControl::setTitles(const QStringList& titles) {
    // A segment's own tap may rename the segments (its valueChanged listener).
    for (QPushButton* button : std::as_const(m_buttons)) {
        // The button may still be inside its own click, so it is retired, not deleted. Retiring
        // also takes it from this parent, which removes it from the layout and leaves its object
        // name to the new button.
        retireWidget(button);
    }
    m_buttons.clear();
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(titles.at(i), this);
        button->setObjectName(QStringLiteral("segment%1").arg(i));
        button->setAccessibleName(titles.at(i));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setMinimumHeight(kMinimumHeight);
        // Not in a QButtonGroup: a grouped checkable button that takes the focus takes Tab
        // away from the others, so the keyboard could reach only the selected segment.
        connect(button, &QPushButton::clicked, this, [this, i] { userClicked(i); });
        layout()->addWidget(button);
        m_buttons.append(button);
    }
    // The old index would point at an unrelated new title. No signal is emitted for this.
    m_selected = NoSegment;
    restyle();
    updateGeometry();
}

QStringList SegmentedControl::titles() const {
    QStringList list;
    for (const QPushButton* b : m_buttons) {
        list.append(b->text());
    }
    return list;
}

QString SegmentedControl::titleForSegmentAtIndex(int index) const {
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index)->text() : QString();
}

// Renames in place, keeping the button and the selection, unlike setTitles(). An index out of
// range is ignored.
void SegmentedControl::setTitle(const QString& title, int index) {
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons.at(index)->setText(title);
        m_buttons.at(index)->setAccessibleName(title);
    }
}

QPushButton* SegmentedControl::segmentButton(int index) const {
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    m_selected = index >= 0 && index < m_buttons.size() ? index : NoSegment;
    restyle();
}

void SegmentedControl::userClicked(int index) {
    // Compared before m_selected is overwritten; a tap on the selected segment emits nothing.
    const bool changed = index != m_selected;
    m_selected = index;
    // Needed even when nothing changed: a checkable button toggles itself on a click, so tapping
    // the selected segment would leave it unchecked.
    restyle();
    if (changed) {
        // Emitted last, when the selection and the looks are already up to date: a listener can
        // read the new index or even call setTitles() and replace the buttons.
        Q_EMIT valueChanged(index);
    }
}

void SegmentedControl::setTintColor(const QColor& color) {
    m_tint = color;
    restyle();
}

void SegmentedControl::setAppearance(const Appearance& appearance) {
    m_appearance = appearance;
    // Nothing switches this back, so from here on the tint is stored but no longer shown.
    m_hasAppearance = true;
    restyle();
}

void SegmentedControl::setIndicatorAlpha(qreal alpha) {
    // Kept within 0 to 1, as it multiplies the indicator colour's own alpha.
    m_indicatorAlpha = qBound(0.0, alpha, 1.0);
    restyle();
}

QColor SegmentedControl::selectedTitleColor() const {
    return m_hasAppearance ? m_appearance.selectedTitleColor : QColor(Qt::white);
}

void SegmentedControl::setSelectedTitleColor(const QColor& color) {
    m_appearance.selectedTitleColor = color;
    restyle();
}

void SegmentedControl::restyle() {
    if (m_hasAppearance) {
        restyleFlat();
        return;
    }
    const QString tint = m_tint.name();
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton* b = m_buttons.at(i);
        const bool on = i == m_selected;
        b->setChecked(on);
        // Only the outer corners of the row are rounded. Of three segments the first gets 4px on
        // its left, the last 4px on its right and the middle one none; a single segment gets both.
        const QString left = i == 0 ? QStringLiteral("4px") : QStringLiteral("0px");
        const QString right =
            i == m_buttons.size() - 1 ? QStringLiteral("4px") : QStringLiteral("0px");
        b->setStyleSheet(
            QStringLiteral("QPushButton { border: 1px solid %1; background: %2; color: %3;"
                           " border-top-left-radius: %4; border-bottom-left-radius: %4;"
                           " border-top-right-radius: %5; border-bottom-right-radius: %5;"
                           " padding: 0 8px; }")
                .arg(tint, on ? tint : QStringLiteral("white"), on ? QStringLiteral("white") : tint,
                     left, right));
    }
}

void SegmentedControl::restyleFlat() {
    // The colour's own alpha is scaled, not replaced: an indicator with alpha 0.8 at an opacity of
    // 0.5 comes out at 0.4.
    const auto rgba = [](const QColor& c, qreal alpha) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(c.red())
            .arg(c.green())
            .arg(c.blue())
            .arg(c.alphaF() * alpha);
    };
    // Without this Qt would not fill the widget with the palette's Window colour.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, m_appearance.background);
    setPalette(palette);
    // The border is drawn around the segments, which sit inside it.
    const int inset = m_appearance.border.isValid() ? 1 : 0;
    // The margin keeps the buttons, which are child widgets painted over this one, from covering
    // the border.
    layout()->setContentsMargins(inset, inset, inset, inset);
    for (QPushButton* b : m_buttons) {
        // With a border the segments shrink from 29 to 27, so the control keeps its minimum of 29
        // in all.
        b->setMinimumHeight(kMinimumHeight - 2 * inset);
    }
    update();
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton* b = m_buttons.at(i);
        const bool on = i == m_selected;
        // The checked state is set along with the colours, so it follows m_selected in this look
        // too.
        b->setChecked(on);
        b->setFont(m_appearance.font);
        // Only the background keeps its alpha; name() writes a colour without it, so the titles
        // are drawn opaque.
        b->setStyleSheet(
            QStringLiteral("QPushButton { border: 0; border-radius: 0; padding: 0 8px;"
                           " background: %1; color: %2; }")
                .arg(on ? rgba(m_appearance.indicatorColor, m_indicatorAlpha)
                        : rgba(m_appearance.background, 1.0),
                     (on ? m_appearance.selectedTitleColor : m_appearance.titleColor).name()));
    }
}

void SegmentedControl::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_hasAppearance || !m_appearance.border.isValid()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(m_appearance.border);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height. In a 100-wide
    // control the adjusted width of 99 puts the right edge on the last column, 99, instead of
    // outside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QSize SegmentedControl::sizeHint() const {
    QSize hint = QWidget::sizeHint();
    // Keeps the full height even with no segments, when the layout alone would ask for less.
    hint.setHeight(qMax(hint.height(), kMinimumHeight));
    return hint;
}

}  // namespace platform
