/*
 * Lets the user correct a valuation record and send it again. viewDidLoad fills the form from the
 * record's data, so setDataDic must come first. A press on the start button runs two steps in
 * turn: clickStart uploads the photo slot, then send puts the resulting addresses together with
 * the texts and submits them. The loading state begun in the first step is ended in the second.
 */
#include "valuation/EditHaveRoomViewController.h"

#include <QJsonArray>
#include <QPushButton>

#include "core/JsonText.h"
#include "platform/Device.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/PhotoSlot.h"
#include "ui/PhotoSlotUpload.h"
#include "ui/Theme.h"
#include "valuation/RemarksTextView.h"
#include "valuation/haveRoomCerView.h"
#include "valuation/noneRoomCerViewController.h"

namespace valuation {

namespace {
constexpr int kEditButtonHeight = 44;
}  // namespace

EditHaveRoomViewController::EditHaveRoomViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("EditHaveRoomViewController"));
}

void EditHaveRoomViewController::viewDidLoad() {
    setHidesBottomBarWhenPushed(true);
    ui::form::fillBackground(this);
    m_upload = new ui::PhotoSlotUpload(this, &m_loading);
    m_form = new haveRoomCerView(ui::PhotoSlot::Kind::Edit, this);
    m_form->inputTextField->setText(core::jsonText(m_dataDic, "zonename"));
    m_form->contentTextView->setText(core::jsonText(m_dataDic, "remarks"));
    QStringList kept;
    // Entries without text are dropped before the slot takes its four, so a blank one does not use
    // up a place.
    for (const QJsonValue& img : m_dataDic.value(QStringLiteral("imgs")).toArray()) {
        if (!core::jsonText(img).isEmpty()) {
            kept.append(core::jsonText(img));
        }
    }
    // The slot keeps the first four; the rest were never shown.
    m_form->photoSlot()->setAddresses(kept);
    m_start = ui::form::button(this, QStringLiteral("startEvaButton"), QStringLiteral("开始评估"),
                               ui::theme::kAccent, kEditButtonHeight / 2);
    m_start->setFont(ui::theme::font(15));
    connect(m_start, &QPushButton::clicked, this, &EditHaveRoomViewController::clickStart);
}

void EditHaveRoomViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // A resize can come before viewDidLoad has made the button. With a screen 375 wide and a view
    // 600 high, the button is 315 wide and starts at y 546.
    if (m_start) {
        const int w = platform::Device::screenSize().width();
        m_start->setGeometry(30, height() - kEditButtonHeight - 10, w - 60, kEditButtonHeight);
    }
}

void EditHaveRoomViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    // The form does not exist until the view has loaded.
    if (m_form) {
        m_form->resignKeyboard();
    }
}

void EditHaveRoomViewController::clickStart() {
    // A second press while the photos or the change are on their way does nothing.
    if (m_upload->isRunning() || m_loading.isLoading() || m_request.isBusy()) {
        return;
    }
    // Must come after the test above, which reads this same state and would otherwise turn away
    // the first press too.
    m_loading.beginLoading();
    m_upload->start({m_form->photoSlot()}, [this](const QVariantMap& photos) { send(photos); });
}

void EditHaveRoomViewController::send(const QVariantMap& photos) {
    m_loading.endLoading();
    QVariantMap params{
        {QStringLiteral("acode"), core::jsonText(m_dataDic, "acode")},
        {QStringLiteral("zonename"), m_form->inputTextField->text()},
        {QStringLiteral("remarks"), m_form->contentTextView->text()},
    };
    // A missing key gives an invalid variant, which reads as an empty string, so "imgs" is then
    // left out instead of being sent empty.
    const QString imgs = photos.value(haveRoomCerView::kSlotKey).toString();
    if (!imgs.isEmpty()) {
        params.insert(QStringLiteral("imgs"), imgs);
    }
    m_request.submit(
        kEditPath, params,
        [this](const QJsonValue&) {
            // The content of the answer is not read; reaching this callback is enough to report
            // the change.
            noneRoomCerViewController::corrected(this, kEditedTitle, kEditedDetail);
        },
        noneRoomCerViewController::editLost(this));
}

}  // namespace valuation
