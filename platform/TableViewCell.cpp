/*
 * Builds, lays out and paints one row: a content view that slides sideways, standard labels, an
 * editing control, a delete button and an accessory mark. The editing flag and the swipe offset
 * steer the geometry; methods that change them go through layoutParts, which places the child
 * widgets and then the labels. Background, separator and accessory mark are painted straight on
 * the row, so changing them asks for a repaint. Labels and buttons are made on first need and then
 * kept. Button clicks leave as signals, for the row deletes nothing itself.
 */
#include "platform/TableViewCell.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

#include "platform/PlainLabel.h"
#include "platform/TableViewAccessible.h"

namespace platform {

namespace {
// The editing control is 22 wide at x 8 and so ends at 30, which leaves a gap of 8 before the
// content.
constexpr int kEditingIndent = 38;
constexpr int kAccessoryWidth = 33;
constexpr int kLabelInset = 15;
const QColor kHighlightColor(0xD9, 0xD9, 0xD9);
const QColor kDeleteColor(0xFF, 0x3B, 0x30);
}  // namespace

TableViewCell::TableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {}

TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier), m_style(style) {
    installTableViewAccessibility();
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    // Qt no longer erases the row before painting, so paintEvent has to fill the whole rect first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TableViewCell::~TableViewCell() = default;

QLabel* TableViewCell::textLabel() {
    if (!m_textLabel) {
        // Plain text, a long one cut with "…".
        m_textLabel = new PlainLabel(m_contentView);
        m_textLabel->setObjectName(QStringLiteral("textLabel"));
        // A child made after its parent is on screen stays hidden until shown. The label is also
        // laid out at once, since no resize need follow.
        m_textLabel->show();
        layoutStandardLabels();
    }
    return m_textLabel;
}

QLabel* TableViewCell::detailTextLabel() {
    if (!m_detailTextLabel) {
        m_detailTextLabel = new PlainLabel(m_contentView);
        m_detailTextLabel->setObjectName(QStringLiteral("detailTextLabel"));
        QPalette pal = m_detailTextLabel->palette();
        pal.setColor(QPalette::WindowText, QColor(0x8E, 0x8E, 0x93));
        m_detailTextLabel->setPalette(pal);
        m_detailTextLabel->show();
        // In the Subtitle style this also moves an existing textLabel into the upper half.
        layoutStandardLabels();
    }
    return m_detailTextLabel;
}

void TableViewCell::setSelectionStyle(SelectionStyle style) {
    m_selectionStyle = style;
    update();
}

void TableViewCell::setAccessoryType(AccessoryType type) {
    if (m_accessoryType != type) {
        m_accessoryType = type;
        // The mark takes its strip from the content view's width, so a change needs a new layout
        // as well as a repaint.
        layoutParts();
        update();
    }
}

void TableViewCell::setBackgroundColor(const QColor& color) {
    m_backgroundColor = color;
    update();
}

void TableViewCell::setSelected(bool selected) {
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

void TableViewCell::setHighlighted(bool highlighted) {
    if (m_highlighted != highlighted) {
        m_highlighted = highlighted;
        update();
    }
}

// Clears only selection, highlight and the swipe. Label texts, accessory and colours stay from the
// last use, so whoever fills the row must set them again.
void TableViewCell::prepareForReuse() {
    m_selected = false;
    m_highlighted = false;
    hideDeleteConfirmation();
    update();
}

void TableViewCell::setSeparator(bool visible, const QColor& color, int leftInset) {
    m_separatorVisible = visible;
    m_separatorColor = color;
    m_separatorInset = leftInset;
    update();
}

void TableViewCell::setEditingControlVisible(bool visible) {
    if (m_editing == visible) {
        return;
    }
    m_editing = visible;
    if (visible && !m_editingControl) {
        m_editingControl = new QToolButton(this);
        m_editingControl->setObjectName(QStringLiteral("editingControl"));
        m_editingControl->setAccessibleName(QStringLiteral("删除"));
        m_editingControl->setAutoRaise(true);
        m_editingControl->setText(QStringLiteral("−"));
        m_editingControl->setStyleSheet(
            QStringLiteral("QToolButton { background: #FF3B30; color: white; border-radius: 11px;"
                           " font-weight: bold; }"));
        connect(m_editingControl, &QToolButton::clicked, this,
                &TableViewCell::editingControlClicked);
    }
    if (m_editingControl) {
        m_editingControl->setVisible(visible);
    }
    // The editing control is already hidden here, so hideDeleteConfirmation does not hand the
    // focus back to it.
    if (!visible) {
        hideDeleteConfirmation();
    }
    layoutParts();
}

// Grows with the title: a text 60 wide gives 90, one 40 wide would give 70 and gets the minimum of
// 74.
int TableViewCell::deleteButtonWidth() const {
    if (!m_deleteButton) {
        return 74;
    }
    return std::max(74,
                    m_deleteButton->fontMetrics().horizontalAdvance(m_deleteButton->text()) + 30);
}

void TableViewCell::setSwipeOffset(int offset) {
    offset = std::max(0, offset);
    // The first drag to the left creates the button. showDeleteConfirmation opens the row to the
    // full button width, so the second call sets the offset really asked for; it cannot recurse
    // again because the button now exists.
    if (offset > 0 && !m_deleteButton) {
        showDeleteConfirmation(QStringLiteral("删除"));
        return setSwipeOffset(offset);
    }
    m_swipeOffset = offset;
    if (m_deleteButton) {
        m_deleteButton->setVisible(offset > 0);
    }
    layoutParts();
}

void TableViewCell::showDeleteConfirmation(const QString& title) {
    if (!m_deleteButton) {
        m_deleteButton = new QPushButton(this);
        m_deleteButton->setObjectName(QStringLiteral("deleteConfirmationButton"));
        m_deleteButton->setFlat(true);
        m_deleteButton->setAutoFillBackground(true);
        m_deleteButton->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border: none; }")
                .arg(kDeleteColor.name()));
        connect(m_deleteButton, &QPushButton::clicked, this, &TableViewCell::deleteConfirmed);
    }
    m_deleteButton->setText(title);
    m_deleteButton->setAccessibleName(title);
    // Comes after setText, as the width depends on the title.
    m_swipeOffset = deleteButtonWidth();
    m_deleteButton->show();
    m_deleteButton->raise();
    layoutParts();
    // "−" slides out of sight: the focus that pressed it goes on to the button it brought out.
    if (m_editingControl && m_editingControl->hasFocus()) {
        m_deleteButton->setFocus(Qt::OtherFocusReason);
    }
}

void TableViewCell::hideDeleteConfirmation() {
    m_swipeOffset = 0;
    if (m_deleteButton) {
        // Read before hide(), because hiding a focused widget takes its focus away.
        const bool hadFocus = m_deleteButton->hasFocus();
        m_deleteButton->hide();
        if (hadFocus && m_editingControl && m_editingControl->isVisible()) {
            m_editingControl->setFocus(Qt::OtherFocusReason);
        }
    }
    layoutParts();
}

void TableViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

// The swipe shifts the content without narrowing it. At width 320, editing, with an accessory and
// an offset of 74, the content runs from -36 to 213, the accessory strip to 246, and the button
// fills the rest.
void TableViewCell::layoutParts() {
    const int indent = m_editing ? kEditingIndent : 0;
    const int accessory = m_accessoryType == AccessoryType::None ? 0 : kAccessoryWidth;
    m_contentView->setGeometry(indent - m_swipeOffset, 0, width() - indent - accessory, height());
    if (m_editingControl) {
        m_editingControl->setGeometry(8 - m_swipeOffset, (height() - 22) / 2, 22, 22);
    }
    if (m_deleteButton) {
        // At an offset of 30 the button keeps its full width and all but 30 pixels are clipped by
        // the row's edge. Past its own width it stretches, so that no gap opens on the right.
        const int w = std::max(deleteButtonWidth(), m_swipeOffset);
        m_deleteButton->setGeometry(width() - m_swipeOffset, 0, w, height());
        m_deleteButton->raise();
    }
    layoutStandardLabels();
}

// Either label may still be missing, as each is made on its own. At height 44 a subtitle row gives
// the title 24 pixels and the detail the 20 below; until a detail label exists the title keeps the
// full height.
void TableViewCell::layoutStandardLabels() {
    const int w = m_contentView->width() - 2 * kLabelInset;
    const int h = m_contentView->height();
    if (m_style == Style::Subtitle && m_detailTextLabel) {
        if (m_textLabel) {
            m_textLabel->setGeometry(kLabelInset, 0, w, h / 2 + 2);
            m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        }
        m_detailTextLabel->setGeometry(kLabelInset, h / 2 + 2, w, h / 2 - 2);
        m_detailTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return;
    }
    if (m_textLabel) {
        m_textLabel->setGeometry(kLabelInset, 0, w, h);
        m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Both labels span the same rect here and are told apart by alignment alone, title left and
    // detail right.
    if (m_detailTextLabel) {
        m_detailTextLabel->setGeometry(kLabelInset, 0, w, h);
        m_detailTextLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TableViewCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // SelectionStyle::None stops only the grey fill; the selected and highlighted flags are still
    // kept.
    const bool lit = (m_highlighted || m_selected) && m_selectionStyle != SelectionStyle::None;
    p.fillRect(rect(), lit ? kHighlightColor : m_backgroundColor);
    if (m_separatorVisible) {
        // One pixel high on the row's last line, from the inset to the right edge. It does not
        // move with the swipe.
        p.fillRect(QRect(m_separatorInset, height() - 1, width() - m_separatorInset, 1),
                   m_separatorColor);
    }
    if (m_accessoryType == AccessoryType::None) {
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    // Moves left with the swipe to stay in the strip beside the content: at width 320 without a
    // swipe the centre is 320 - 16 - 4 = 300, inside the strip that starts at 287.
    const int cx = width() - m_swipeOffset - kAccessoryWidth / 2 - 4;
    const int cy = height() / 2;
    QPainterPath path;
    if (m_accessoryType == AccessoryType::DisclosureIndicator) {
        p.setPen(QPen(QColor(0xC7, 0xC7, 0xCC), 2));
        path.moveTo(cx - 3, cy - 6);
        path.lineTo(cx + 3, cy);
        path.lineTo(cx - 3, cy + 6);
    } else {
        p.setPen(QPen(QColor(0x00, 0x7A, 0xFF), 2));
        path.moveTo(cx - 6, cy);
        path.lineTo(cx - 2, cy + 4);
        path.lineTo(cx + 6, cy - 5);
    }
    p.drawPath(path);
}

}  // namespace platform
