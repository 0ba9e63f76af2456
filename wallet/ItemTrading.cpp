/*
 * Lays out a row from two labels and two thin image lines, all placed once in the constructor from
 * the frame passed in. The flag decides only where each line starts. No resize handling follows,
 * so the geometry stays as computed from that first frame.
 */
#include "wallet/ItemTrading.h"

#include <QLabel>

#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "ui/Theme.h"

namespace wallet {

namespace {

QLabel* lineImage(QWidget* parent, const QString& name, const QString& image, const QRect& frame) {
    auto* line = new QLabel(parent);
    line->setObjectName(name);
    line->setScaledContents(true);
    line->setPixmap(platform::imageNamed(image));
    line->setGeometry(frame);
    return line;
}

}  // namespace

ItemTrading::ItemTrading(const QRect& frame, const QString& flag, const QString& title,
                         const QString& content, QWidget* parent)
    : QWidget(parent), m_flag(flag), m_title(title), m_content(content) {
    setObjectName(QStringLiteral("ItemTrading"));
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    const int w = frame.width();
    const int h = frame.height();

    // Only the exact text "start" gives a full-width upper line. With "end" and a width of 320,
    // the upper line starts at 15 and is 305 wide, while the lower one starts at 0 and is 320
    // wide.
    const int upX = flag == kStart ? 0 : kIndent;
    lineUp = lineImage(this, QStringLiteral("lineUp"), QStringLiteral("qx_app_line_up"),
                       QRect(upX, 0, w - upX, 1));
    titleLabel = new platform::PlainLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("title"));
    titleLabel->setFont(ui::theme::systemFont(14));
    titleLabel->setGeometry(15, 15, 120, 21);
    contentLabel = new platform::PlainLabel(content, this);
    contentLabel->setObjectName(QStringLiteral("content"));
    contentLabel->setFont(ui::theme::systemFont(14));
    contentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The right edge stays 20 from the row's: at a width of 320 the label covers 150 to 300, clear
    // of the title, which ends at 135.
    contentLabel->setGeometry(w - 170, 15, 150, 21);
    const int downX = flag == kEnd ? 0 : kIndent;
    lineDown = lineImage(this, QStringLiteral("lineDown"), QStringLiteral("qx_app_line_down"),
                         QRect(downX, h - 1, w - downX, 1));
}

}  // namespace wallet
