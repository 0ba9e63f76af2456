/*
 * Builds a scrolling page of three fixed rows and a description block whose height follows its
 * text. viewDidLoad makes the widgets with prompts and a first description, then each appearance
 * runs fill, which puts in the three values and the edited description if there is one. sizeDetail
 * is the one place that sets the description and resizes the block and the scrolled content around
 * it. findInfo has to be set before the view loads, because the first description is read there.
 */
#include "transfers/CustomInfoViewController.h"

#include <QScrollArea>

#include "platform/Device.h"
#include "platform/DisplayText.h"
#include "platform/PlainLabel.h"
#include "transfers/TransferRecord.h"
#include "ui/Theme.h"

namespace transfers {

namespace {

const QColor kCustomBackground = ui::theme::sheetGrey();
const QColor kCustomLine = ui::theme::customLineGrey();
const QColor kCustomValue = ui::theme::subtitleGrey();

platform::PlainLabel* customLabel(QWidget* parent, const QString& name, const QFont& font) {
    auto* l = new platform::PlainLabel(parent);
    l->setObjectName(name);
    l->setFont(font);
    return l;
}

}  // namespace

CustomInfoViewController::CustomInfoViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("CustomInfoViewController"));
    setTitle(QStringLiteral("客户贷款信息"));
}

void CustomInfoViewController::viewDidLoad() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kCustomBackground);
    setPalette(palette);
    const int w = platform::Device::screenSize().width();
    m_customScrollView = new QScrollArea(this);
    m_customScrollView->setObjectName(QStringLiteral("customScrollView"));
    m_customScrollView->setFrameShape(QFrame::NoFrame);
    m_customScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_customScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size that sizeDetail gives it instead of being stretched to the scroll
    // view.
    m_customScrollView->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("customContent"));
    m_content->setAutoFillBackground(true);
    m_content->setPalette(palette);
    m_customScrollView->setWidget(m_content);

    const QString titles[] = {QStringLiteral("客户年龄"), QStringLiteral("婚姻状态"),
                              QStringLiteral("征信情况")};
    const QString prompts[] = {QStringLiteral("请选择客户年龄"), QStringLiteral("请选择婚姻状态"),
                               QStringLiteral("请选择征信情况")};
    const QString names[] = {QStringLiteral("ageValue"), QStringLiteral("marriageValue"),
                             QStringLiteral("creditValue")};
    // Addresses of the public label fields, so that the loop can store each new label in its own
    // field. The four arrays share one order and have to be changed together.
    platform::PlainLabel** values[] = {&ageValue, &marriageValue, &creditValue};
    for (int i = 0; i < 3; ++i) {
        QWidget* row = ui::theme::filledView(m_content, QStringLiteral("customRow"), Qt::white);
        row->setGeometry(0, i * 50, w, 50);
        customLabel(row, QStringLiteral("customTitle"), ui::theme::font(14))->setText(titles[i]);
        // last() finds the title because the row's value label is made only after this line;
        // swapping the two would place the wrong label.
        row->findChildren<platform::PlainLabel*>().last()->setGeometry(15, 15, 120, 21);
        *values[i] = customLabel(row, names[i], ui::theme::systemFont(14));
        (*values[i])->setTextColor(kCustomValue);
        (*values[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*values[i])->setGeometry(w - 170, 15, 150, 21);
        (*values[i])->setText(prompts[i]);
        ui::theme::filledView(row, QStringLiteral("customLine"), kCustomLine)
            ->setGeometry(15, 49, w - 15, 1);
    }
    m_detailBlock = ui::theme::filledView(m_content, QStringLiteral("detailBlock"), Qt::white);
    customLabel(m_detailBlock, QStringLiteral("detailTitle"), ui::theme::font(14))
        ->setText(QStringLiteral("业务详情"));
    m_detailBlock->findChild<platform::PlainLabel*>(QStringLiteral("detailTitle"))
        ->setGeometry(15, 15, 120, 21);
    detailValue =
        customLabel(m_detailBlock, QStringLiteral("detailValue"), ui::theme::systemFont(14));
    detailValue->setTextColor(kCustomValue);
    detailValue->setWordWrap(true);
    detailValue->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::theme::filledView(m_detailBlock, QStringLiteral("detailLine"), kCustomLine);
    // Comes last because sizeDetail uses detailValue and looks up detailLine by name, both without
    // a check.
    sizeDetail(TransferRecord::text(findInfo, "content"));
}

// Sets the description and fits everything below it. For a text 40 high the block is 44 + 40 + 20
// = 104 high, its line lies at y 103 and the content ends at 104 + 160 = 264, which is 10 below
// the block that starts under the three 50 high rows. An empty text gives a block of 64.
void CustomInfoViewController::sizeDetail(const QString& text) {
    const int w = platform::Device::screenSize().width();
    detailValue->setText(platform::withoutDirectionControls(text));
    // Measured only after setText, as the height depends on how the new text wraps at this width.
    const int textHeight = text.isEmpty() ? 0 : detailValue->heightForWidth(w - 40);
    detailValue->setGeometry(30, 44, w - 40, textHeight);
    const int blockHeight = 44 + textHeight + 20;
    m_detailBlock->setGeometry(0, 150, w, blockHeight);
    m_detailBlock->findChild<QWidget*>(QStringLiteral("detailLine"))
        ->setGeometry(0, blockHeight - 1, w, 1);
    m_content->resize(w, blockHeight + 160);
}

void CustomInfoViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the scroll view.
    if (m_customScrollView) {
        m_customScrollView->setGeometry(rect());
    }
}

void CustomInfoViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    fill();
}

// Public, so it may be called before the view exists; it then does nothing and the next appearance
// fills the page. An empty turnDetailStr counts as no edit and leaves the description shown so
// far.
void CustomInfoViewController::fill() {
    if (!isViewLoaded()) {
        return;
    }
    if (!turnDetailStr.isEmpty()) {
        sizeDetail(turnDetailStr);
    }
    ageValue->setText(TransferRecord::ageText(TransferRecord::text(findInfo, "agetypeid")));
    marriageValue->setText(TransferRecord::marriageText(TransferRecord::text(findInfo, "p_m")));
    creditValue->setText(TransferRecord::creditText(TransferRecord::text(findInfo, "zx")));
}

}  // namespace transfers
