/*
 * Asks for the payment password over a dimmed window and gives one answer through a signal.
 * askPayPassword creates the pop-up, connects its signal to the asker and shows it with pop(). The
 * buttons, the keys and cancel() are all meant to end in buttonClickedAction, which lets the first
 * answer through, emits it and then calls dismiss(). Since dismiss() wipes the field, the digits
 * have to be read before it runs.
 */
#include "wallet/LMPopInputPasswordView.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/AccessibleRole.h"
#include "platform/Animation.h"
#include "platform/ChoiceOverlay.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "ui/Form.h"
#include "ui/Theme.h"
#include "wallet/YLPasswordTextFiled.h"

namespace wallet {

namespace {

constexpr quint32 kGrey = ui::theme::kIconGrey;

// The four values are filled in by a single arg() call, so a percent sign inside one of them is
// not taken for another marker. The border comes last and goes into the normal rule; an empty one
// leaves the button without a border declaration.
QString buttonStyle(const QString& background, const QString& text, const QString& pressed,
                    const QString& border) {
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border-radius: 5px; %4 }"
               " QPushButton:pressed { color: %3; }")
        .arg(background, text, pressed, border);
}

}  // namespace

LMPopInputPasswordView::LMPopInputPasswordView() {
    setObjectName(QStringLiteral("LMPopInputPasswordView"));
    // A QWidget subclass paints no style sheet background without this attribute. In the selector
    // below, "--" stands for the "::" of the namespace.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("wallet--LMPopInputPasswordView { background: white;"
                       " border-radius: 5px; }"));
    m_titleLabel = new QLabel(QStringLiteral("请输入支付密码"), this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(ui::theme::plainFont(15));
    // A reader is told what it asks as the field takes the keyboard.
    platform::accessible::setRole(this, QAccessible::Dialog);
    setAccessibleName(m_titleLabel->text());

    m_textFiled = new YLPasswordTextFiled(YLPasswordTextFiled::Kind::PopUp, this);
    m_textFiled->setObjectName(QStringLiteral("textFiled"));
    connect(m_textFiled, &platform::PatternTextField::patternEdited, this,
            &LMPopInputPasswordView::textFiledEdingChanged);

    const QFont buttons = ui::theme::plainFont(16);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    ui::form::setTitle(m_cancelButton, QStringLiteral("取消"));
    m_cancelButton->setProperty("tag", 0);
    m_cancelButton->setFont(buttons);
    m_cancelButton->setStyleSheet(buttonStyle(
        QStringLiteral("white"), QStringLiteral("black"), ui::theme::css(ui::theme::kBlack, 0.7),
        QStringLiteral("border: 1px solid %1;").arg(ui::theme::css(ui::theme::kFieldBorder))));
    m_ensureButton = new QPushButton(this);
    m_ensureButton->setObjectName(QStringLiteral("ensureButton"));
    ui::form::setTitle(m_ensureButton, QStringLiteral("确定"));
    m_ensureButton->setProperty("tag", 1);
    m_ensureButton->setFont(buttons);
    m_ensureButton->setStyleSheet(buttonStyle(ui::theme::hex(kGrey).name(), QStringLiteral("white"),
                                              ui::theme::css(ui::theme::kWhite, 0.7), QString()));
    // Starts disabled and grey, to match the empty field; textFiledEdingChanged enables and
    // recolours it at the sixth digit.
    m_ensureButton->setEnabled(false);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { buttonClickedAction(0); });
    connect(m_ensureButton, &QPushButton::clicked, this, [this] { buttonClickedAction(1); });
    resize(kWidth, kHeight);
}

LMPopInputPasswordView::~LMPopInputPasswordView() = default;

void LMPopInputPasswordView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    // Margins and gap are 10 each: at a width of 300, half is 135, so the left button covers 10 to
    // 145 and the right one 155 to 290.
    const int half = (w - 30) / 2;
    m_titleLabel->setGeometry(10, 25, w - 20, 21);
    m_textFiled->setGeometry(10, 71, w - 20, 45);
    m_cancelButton->setGeometry(10, 136, half, 35);
    m_ensureButton->setGeometry(half + 20, 136, half, 35);
}

// The field leaves Return, Enter and Escape unanswered; so do the buttons. They answer as an
// alert's keys do, except that "确定" waits for the six digits (it stays enabled once they were
// in, a Backspace ago): Return before them is refused with the field's hint.
void LMPopInputPasswordView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The Enter of the number pad carries KeypadModifier, so it has to count as plain, and Shift
    // is tolerated too. With Ctrl or Alt held the key is not plain and skips the refusal below.
    const bool plain = !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
    if (enter && plain && !m_cancelButton->hasFocus() && !m_textFiled->isComplete()) {
        m_textFiled->refuseKey();
        event->accept();
        return;
    }
    if ((enter || key == Qt::Key_Escape) &&
        platform::choiceoverlay::answerKey(event, {m_cancelButton, m_ensureButton}, 1, 0)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LMPopInputPasswordView::pop() {
    platform::Window* window = platform::Window::keyWindow();
    // Without a key window nothing would take ownership, so the pop-up disposes of itself and no
    // answer is emitted. The deletion is deferred because the caller is still inside a method of
    // this object.
    if (!window) {
        deleteLater();
        return;
    }
    // The dimmed screen takes every touch and does nothing with it.
    auto* overlay = new QWidget;
    overlay->setObjectName(QStringLiteral("overlayView"));
    overlay->setAttribute(Qt::WA_StyledBackground);
    overlay->setStyleSheet(
        QStringLiteral("background: %1;").arg(ui::theme::css(ui::theme::kBlack, 0.5)));
    overlay->setGeometry(0, 0, window->width(), window->height());
    m_overlayView = overlay;
    window->addOverlay(overlay, platform::OverlayKind::Mask);
    window->addOverlay(this, platform::OverlayKind::Sheet);
    // In a window 640 high the top lands at 320 - 100 - 100 = 120, which puts the pop-up's middle
    // at 220, 100 above the window's.
    move((window->width() - width()) / 2, window->height() / 2 - 100 - height() / 2);
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0);
    setGraphicsEffect(fade);
    platform::Animation::run(
        kFadeMs, this, [fade](qreal t) { fade->setOpacity(t); },
        [this] {
            // Removing the effect deletes it. The step function above holds a plain pointer to it,
            // so this has to wait until the fade has finished.
            setGraphicsEffect(nullptr);
            m_textFiled->setFocus();
        });
}

void LMPopInputPasswordView::dismiss() {
    // Wiped before the window is looked up, so the digits leave the field even when there is no
    // key window.
    m_textFiled->wipe();
    platform::Window* window = platform::Window::keyWindow();
    if (window && m_overlayView) {
        window->removeOverlay(m_overlayView);
    }
    // Both tests keep a repeated call from removing a pop-up that has already left the window.
    if (window && platform::Window::isOverlay(this) && isVisible()) {
        window->removeOverlay(this);
    }
}

void LMPopInputPasswordView::cancel() {
    buttonClickedAction(0);
}

void LMPopInputPasswordView::textFiledEdingChanged() {
    // There is no branch for fewer digits: after a Backspace the button stays enabled. A click on
    // it then closes the pop-up, and the length test in askPayPassword keeps the short text from
    // reaching done.
    if (m_textFiled->text().size() == YLPasswordTextFiled::kLength) {
        m_ensureButton->setEnabled(true);
        m_ensureButton->setStyleSheet(
            buttonStyle(ui::theme::hex(ui::theme::kAccent).name(), QStringLiteral("white"),
                        ui::theme::css(ui::theme::kWhite, 0.7), QString()));
    }
}

void LMPopInputPasswordView::buttonClickedAction(int index) {
    // A key and a click in the same turn, or a click on a pop-up on its way out, answer nothing.
    if (m_answered) {
        return;
    }
    // Set before the signal goes out, because a slot may come back here, for example through
    // cancelPayPasswords, and would otherwise give a second answer.
    m_answered = true;
    const QString text = m_textFiled->text();
    // The slots run before dismiss(), so the pop-up is still on the window while the asker's done
    // is at work.
    Q_EMIT buttonClicked(index, text);
    dismiss();
}

void askPayPassword(QObject* context, std::function<void(const QString& digits)> done) {
    // Only a context that is a view controller is tested for being on screen; any other object
    // gets its pop-up regardless.
    if (auto* screen = qobject_cast<platform::ViewController*>(context);
        screen && !screen->isOnScreen()) {
        return;
    }
    auto* pop = new LMPopInputPasswordView;
    pop->m_askedBy = context;
    // With context as the receiver, the connection ends when that object is destroyed, so done is
    // not called for a screen that no longer exists.
    QObject::connect(pop, &LMPopInputPasswordView::buttonClicked, context,
                     [done = std::move(done)](int index, const QString& text) {
                         if (index == 1 && text.size() == YLPasswordTextFiled::kLength) {
                             done(text);
                         }
                     });
    pop->pop();
}

void cancelPayPasswords(QObject* context) {
    platform::Window* window = platform::Window::keyWindow();
    // A null context must stop here: m_askedBy turns null once its asker is destroyed, so a null
    // would match the pop-ups of askers already gone.
    if (!window || !context) {
        return;
    }
    // findChildren returns a finished list, so pop-ups leaving the window inside the loop do not
    // disturb the iteration.
    for (LMPopInputPasswordView* pop : window->findChildren<LMPopInputPasswordView*>()) {
        if (pop->m_askedBy == context) {
            pop->cancel();
        }
    }
}

}  // namespace wallet
