/*
 * Draws a six-digit password entry as cells over an ordinary line edit, which still holds the text
 * and takes focus, keys and clicks. The constructor lays an opaque cover, five separators and six
 * dots on top of it as child widgets. From then on each text change goes through showDots, which
 * turns the text's length into visible dots, and each resize goes through layoutCells, the one
 * place where the children get their geometry.
 */
#include "wallet/YLPasswordTextFiled.h"

#include <QFocusEvent>

#include "ui/Theme.h"

namespace wallet {

namespace {

constexpr quint32 kIdleBorder = ui::theme::kFieldBorder;
constexpr quint32 kFormBorder = ui::theme::kBorder;
constexpr quint32 kLine = ui::theme::kPlaceholderGrey;
constexpr int kDot = 10;

}  // namespace

YLPasswordTextFiled::YLPasswordTextFiled(Kind kind, QWidget* parent)
    : platform::PatternTextField(parent), m_kind(kind) {
    setKeyboardType(KeyboardType::Number);
    setPattern(QStringLiteral("^\\d{%1}$").arg(kLength));
    setSecureEntry(true);
    setFont(ui::theme::plainFont(30));
    setAccessibleName(QStringLiteral("支付密码"));
    // Created before the lines and dots because later siblings stack above earlier ones; created
    // after them, it would hide them.
    m_cover = new QWidget(this);
    m_cover->setObjectName(QStringLiteral("cover"));
    // Clicks fall through to the line edit, so tapping a cell still focuses the field.
    m_cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cover->setAttribute(Qt::WA_StyledBackground);
    m_cover->setStyleSheet(QStringLiteral("#cover { background: white; border-radius: 4px; }"));
    for (int i = 0; i < kLength - 1; ++i) {
        auto* line = new QWidget(this);
        line->setObjectName(QStringLiteral("separator%1").arg(i));
        line->setProperty("tag", 1000 + i);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        p.setColor(QPalette::Window, ui::theme::hex(kind == Kind::PopUp ? kLine : kFormBorder));
        line->setPalette(p);
        m_separators.append(line);
    }
    for (int i = 0; i < kLength; ++i) {
        auto* dot = new QWidget(this);
        dot->setObjectName(QStringLiteral("dot%1").arg(i));
        dot->setProperty("tag", 3000 + i);
        dot->setAttribute(Qt::WA_TransparentForMouseEvents);
        dot->setAttribute(Qt::WA_StyledBackground);
        dot->setStyleSheet(QStringLiteral("background: black; border-radius: 5px;"));
        dot->hide();
        m_dots.append(dot);
    }
    setBorder(kind == Kind::PopUp ? kIdleBorder : kFormBorder);
    connect(this, &QLineEdit::textChanged, this, &YLPasswordTextFiled::showDots);
    // No textChanged has fired yet, so this call gives the empty field its spoken description.
    showDots();
    setPatternHint(QStringLiteral("密码为%1位数字").arg(kLength));
    if (kind == Kind::Form) {
        // The form's field is ringed while it is being edited.
        connect(this, &TextField::editingDidBegin, this, [this] { setBorder(ui::theme::kAccent); });
        connect(this, &TextField::editingDidEnd, this, [this] { setBorder(kIdleBorder); });
    }
}

int YLPasswordTextFiled::visibleDots() const {
    int shown = 0;
    for (const QWidget* dot : m_dots) {
        // isVisibleTo ignores whether the field itself is on screen, so the count also holds
        // before it is shown.
        shown += dot->isVisibleTo(this) ? 1 : 0;
    }
    return shown;
}

void YLPasswordTextFiled::wipe() {
    // The textChanged from clear() hides the dots.
    clear();
}

void YLPasswordTextFiled::showDots() {
    const qsizetype typed = text().size();
    for (int i = 0; i < m_dots.size(); ++i) {
        m_dots[i]->setVisible(i < typed);
    }
    // A reader hears how many cells are filled, never what is in them.
    setOwnDescription(QStringLiteral("已输入%1位，共%2位").arg(typed).arg(kLength));
}

// Six cells one point apart; a line between two cells, a dot in the middle of each.
void YLPasswordTextFiled::layoutCells() {
    // The 5 and 6 are the separators and cells for kLength 6 and must change with it. At width 305
    // a cell is 50 wide, lines fall at 50, 101 up to 254, and dots start at 20, 71 up to 275.
    const double cell = (width() - 5) / 6.0;
    const int h = height();
    // The one-pixel inset keeps the field's border visible around the cover.
    m_cover->setGeometry(rect().adjusted(1, 1, -1, -1));
    for (int i = 0; i < m_separators.size(); ++i) {
        m_separators[i]->setGeometry(int(cell + (cell + 1) * i), 0, 1, h);
    }
    for (int i = 0; i < m_dots.size(); ++i) {
        m_dots[i]->setGeometry(int((cell - kDot) / 2 + (cell + 1) * i), (h - kDot) / 2, kDot, kDot);
    }
}

void YLPasswordTextFiled::setBorder(quint32 colour) {
    // The text, the caret (drawn in the text's colour) and any selection stay invisible.
    setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1;"
                                 " border-radius: 5px; color: transparent;"
                                 " selection-color: transparent;"
                                 " selection-background-color: transparent; }")
                      .arg(ui::theme::hex(colour).name()));
}

void YLPasswordTextFiled::resizeEvent(QResizeEvent* event) {
    platform::PatternTextField::resizeEvent(event);
    layoutCells();
}

}  // namespace wallet
