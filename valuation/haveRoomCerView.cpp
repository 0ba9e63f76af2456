/*
 * Builds the certificate form at fixed positions: a white panel with the community's name and the
 * remarks, and a photo group below it. One keyboard bar serves both text inputs, and its done
 * button ends editing through resignKeyboard. The form holds what was entered but sends nothing;
 * its owner reads the public fields and the photo group.
 */
#include "valuation/haveRoomCerView.h"

#include <QLabel>

#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/Theme.h"
#include "valuation/RemarksTextView.h"

namespace valuation {

namespace {

// Sets up a caption in the form's common font; the parent passed in owns it.
QLabel* formLabel(QWidget* parent, const QString& name, const QString& text, const QRect& frame) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(ui::theme::font(15));
    label->setGeometry(frame);
    return label;
}

}  // namespace

haveRoomCerView::haveRoomCerView(ui::PhotoSlot::Kind kind, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("haveRoomCerView"));
    const int w = platform::Device::screenSize().width();
    m_bar = new platform::KeyboardAccessoryBar(this);
    connect(m_bar, &platform::KeyboardAccessoryBar::donePressed, this,
            &haveRoomCerView::resignKeyboard);

    infoView1 = ui::theme::filledView(this, QStringLiteral("infoView1"), Qt::white);
    // The panel covers 10 to 240 from the top; the photo group starts at 250, which leaves a gap
    // of 10.
    infoView1->setGeometry(0, 10, w, 230);
    QLabel* plotCaption = formLabel(infoView1, QStringLiteral("plotLabel"),
                                    QStringLiteral("小区名称(选填)"), QRect(15, 10, 150, 30));
    inputTextField = new platform::TextField(infoView1);
    inputTextField->setObjectName(QStringLiteral("inputTextField"));
    inputTextField->setPlaceholder(QStringLiteral("请输入"));
    inputTextField->setLengthLimit(kCommunityLimit);
    inputTextField->setFont(ui::theme::font(15));
    inputTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inputTextField->setFrame(false);
    // The field ends 4 pixels before the arrow: on a screen 375 wide it covers 192 to 342 and the
    // arrow starts at 346.
    inputTextField->setGeometry(w - 33 - 150, 10, 150, 30);
    inputTextField->setInputAccessoryView(m_bar);
    ui::form::captionField(plotCaption, inputTextField);
    // The return key ends editing of this one-line field, as the bar's done button does.
    connect(inputTextField, &QLineEdit::returnPressed, inputTextField,
            [this] { inputTextField->clearFocus(); });
    auto* arrow = new QLabel(infoView1);
    arrow->setObjectName(QStringLiteral("rightImageView"));
    arrow->setPixmap(platform::imageNamed(QStringLiteral("right-1")));
    arrow->setScaledContents(true);
    arrow->setGeometry(w - 29, 18, 14, 14);
    auto* line = new QLabel(infoView1);
    line->setObjectName(QStringLiteral("lineView2"));
    line->setPixmap(platform::imageNamed(QStringLiteral("qx_app_line_down")));
    line->setScaledContents(true);
    line->setGeometry(15, 50, w - 15, 1);
    QLabel* noteCaption = formLabel(infoView1, QStringLiteral("noteLabel"),
                                    QStringLiteral("备注(选填)"), QRect(15, 60, 150, 30));
    contentTextView = new RemarksTextView(infoView1);
    contentTextView->setObjectName(QStringLiteral("contentTextView"));
    contentTextView->setGeometry(15, 100, w - 30, 110);
    contentTextView->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: white; border: 1px solid %1;"
                       " border-radius: 5px; }")
            .arg(ui::theme::css(ui::theme::kTextViewBorder)));
    ui::form::captionField(noteCaption, contentTextView);
    // The remarks field joins the bar through attach, where the name field took it through
    // setInputAccessoryView. Without this call the done button would not serve the remarks.
    m_bar->attach(contentTextView);
    // The remarks sit low in the form, so the whole form is shifted by kRemarksLift while they are
    // edited. The handler for the end of editing passes 0 to bring it back; the two must stay
    // paired, or the form would remain shifted.
    connect(contentTextView, &platform::TextView::editingDidBegin, this,
            [this] { ui::form::slideForKeyboard(this, kRemarksLift); });
    connect(contentTextView, &platform::TextView::editingDidEnd, this,
            [this] { ui::form::slideForKeyboard(this, 0); });

    // kSlotKey names the group, and the request screen looks up the uploaded photos under the same
    // key, so both sides must keep using this constant.
    infoView2 = new ui::PhotoSlot(
        ui::PhotoSlot::Group{kSlotKey, QStringLiteral("房本照片"), kPhotoLimit}, 0, kind, this);
    infoView2->setObjectName(QStringLiteral("infoView2"));
    infoView2->move(0, 250);
    // A starting size; the owner may stretch the form later, which does not move the controls
    // placed above.
    resize(w, 400);
}

// Shared by the bar's done button and the owning screen, which calls it when editing is cancelled
// from outside.
void haveRoomCerView::resignKeyboard() {
    ui::form::endEditing(this);
}

}  // namespace valuation
