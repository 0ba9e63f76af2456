#include "transfers/QiangViewController.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTransform>
#include <QUrl>

#include "core/Global.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "kits/share/ShareKit.h"
#include "platform/AccessibleRole.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/ChoiceOverlay.h"
#include "platform/Device.h"
#include "platform/FocusMark.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "platform/TapRecognizer.h"
#include "platform/TextField.h"
#include "platform/UrlOpener.h"
#include "platform/Window.h"
#include "transfers/FindInfoViewController.h"
#include "transfers/TransferRecord.h"
#include "ui/Form.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"

namespace transfers {

namespace {

struct Organisation {
    const char* text;
    const char* code;
};
// No organisation has the code "5".
const Organisation kOrganisations[] = {{"银行", "1"},
                                       {"小贷、担保、典当", "2"},
                                       {"房产经纪人", "3"},
                                       {"互联网金融从业者", "4"},
                                       {"其他", "6"}};

const QString kShareCaption = QStringLiteral("分享到朋友圈，让更多人看到");

}  // namespace

QiangViewController::QiangViewController(QWidget* parent)
    : platform::ViewController(parent), m_picker(this) {
    setObjectName(QStringLiteral("QiangViewController"));
    setTitle(QStringLiteral("接单成功"));
}

QiangViewController::~QiangViewController() {
    // The panel leaves the window with its screen.
    if (m_sharePanel) {
        delete m_sharePanel.data();
    }
}

QStringList QiangViewController::organisations() {
    QStringList list;
    for (const Organisation& o : kOrganisations) {
        list.append(QString::fromUtf8(o.text));
    }
    return list;
}

QString QiangViewController::organisationCode(const QString& text) {
    for (const Organisation& o : kOrganisations) {
        if (text == QString::fromUtf8(o.text)) {
            return QString::fromLatin1(o.code);
        }
    }
    return {};
}

void QiangViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();

    auto* done = new platform::PlainLabel(this);
    done->setObjectName(QStringLiteral("doneText"));
    done->setFont(ui::theme::font(16));
    done->setTextColor(ui::theme::kText);
    done->setAlignment(Qt::AlignCenter);
    done->setWordWrap(true);
    done->setText(QStringLiteral("您已接单，请选择机构类型后联系转单人。"));
    done->setGeometry(20, 30, w - 40, 50);

    QWidget* row = ui::theme::filledView(this, QStringLiteral("jigouRow"), Qt::white);
    row->setGeometry(0, 100, w, 50);
    auto* title = new platform::PlainLabel(row);
    title->setFont(ui::theme::font(15));
    title->setText(QStringLiteral("机构类型"));
    title->setGeometry(15, 0, 90, 50);
    jigou = new platform::TextField(row);
    jigou->setObjectName(QStringLiteral("jigou"));
    jigou->setReadOnly(true);
    jigou->setPlaceholder(QStringLiteral("请选择"));
    jigou->setFont(ui::theme::font(15));
    jigou->setGeometry(105, 0, w - 145, 49);
    // It opens a picker: a control that Tab reaches and Space or Return taps, as a click does.
    connect(platform::TapRecognizer::attachControl(jigou), &platform::TapRecognizer::tapped, this,
            [this] { select(); });
    ui::form::captionChoice(jigou, title->text(), jigou);
    arrow = new QLabel(row);
    arrow->setObjectName(QStringLiteral("arrow"));
    arrow->setPixmap(platform::imageNamed(QStringLiteral("right")).scaled(12, 6));
    arrow->setGeometry(w - 30, 22, 12, 6);

    callBtn = new QPushButton(this);
    callBtn->setObjectName(QStringLiteral("callBtn"));
    callBtn->setAccessibleName(QStringLiteral("联系转单人"));
    callBtn->setGeometry((w - 84) / 2, 200, 84, 84);
    callBtn->setProperty(platform::FocusMark::kCornerRadius, 42);
    callBtn->setStyleSheet(
        QStringLiteral("#callBtn{border:0;border-radius:42px;border-image:url(:/images/"
                       "qx_ui_phonedown.png);}"
                       "#callBtn:pressed{border-image:url(:/images/qx_ui_phonenormal.png);}"
                       "#callBtn:disabled{border-image:url(:/images/qx_ui_phoneunable.png);}"));
    callBtn->setEnabled(false);  // until an organisation is chosen
    connect(callBtn, &QPushButton::clicked, this, [this] { callPhone(); });
    auto* callText = new platform::PlainLabel(this);
    callText->setFont(ui::theme::font(13));
    callText->setTextColor(ui::theme::kSecondaryText);
    callText->setAlignment(Qt::AlignCenter);
    callText->setText(QStringLiteral("联系转单人"));
    callText->setGeometry(0, 290, w, 20);

    const QUrl icon(
        TransferRecord::text(qiangInfo1.value(QLatin1String("share")).toObject(), "icon"));
    auto* shareImg = new platform::RemoteImageView(this);
    shareImg->setObjectName(QStringLiteral("shareImg"));
    shareImg->hide();
    if (icon.isValid() && !icon.isEmpty()) {
        shareImg->setImageURL(icon);
    }
    buildPanel();
    updateBelow();
}

void QiangViewController::buildPanel() {
    const QSize screen = platform::Device::screenSize();
    auto* panel = new QWidget;
    // It takes the focus as it comes up: a reader says what it offers.
    platform::accessible::setRole(panel, QAccessible::Dialog);
    panel->setAccessibleName(kShareCaption);
    panel->setObjectName(QStringLiteral("sharePanel"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(
        QStringLiteral("#sharePanel{background:%1;}").arg(ui::theme::css(ui::theme::kBlack, 191)));
    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("hongbaoV"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet(
        QStringLiteral("background:%1;border-radius:10px;").arg(ui::theme::css(ui::theme::kWhite)));
    picture->setPixmap(platform::imageNamed(QStringLiteral("qx_ui_pyq")).scaled(90, 90));
    picture->setGeometry((screen.width() - 260) / 2, 140, 260, 240);
    auto* caption = new platform::PlainLabel(picture);
    caption->setFont(ui::theme::font(14));
    caption->setAlignment(Qt::AlignCenter);
    caption->setText(kShareCaption);
    caption->setGeometry(0, 190, 260, 30);
    shareBtn = ui::form::button(panel, QStringLiteral("shareBtn"), QStringLiteral("分享到朋友圈"),
                                ui::theme::kAccent, 25);
    shareBtn->setGeometry((screen.width() - 220) / 2, 400, 220, 50);
    connect(shareBtn, &QPushButton::clicked, this, [this] { sharePYQ(); });
    closeBtn = new QPushButton(QStringLiteral("×"), panel);
    closeBtn->setObjectName(QStringLiteral("closeBtn"));
    closeBtn->setAccessibleName(QStringLiteral("关闭"));
    closeBtn->setFont(ui::theme::plainFont(20));
    closeBtn->setProperty(platform::FocusMark::kCornerRadius, 15);
    closeBtn->setStyleSheet(
        QStringLiteral("#closeBtn{background:%1;color:%2;border-radius:15px;}")
            .arg(ui::theme::css(ui::theme::kWhite), ui::theme::css(ui::theme::kDarkGrey)));
    closeBtn->resize(30, 30);
    // At the picture's top right, five points outward.
    closeBtn->move(picture->geometry().right() + 1 - closeBtn->width() + 5,
                   picture->geometry().top() - 5);
    connect(closeBtn, &QPushButton::clicked, this, [this] { close(); });
    m_sharePanel = panel;
    panel->installEventFilter(this);
    auto* effect = new QGraphicsOpacityEffect(panel);
    effect->setOpacity(0.0);
    panel->setGraphicsEffect(effect);
    if (platform::Window* window = platform::Window::keyWindow()) {
        // A mask overlay: sign-out clears it with the others.
        window->addOverlay(panel, platform::OverlayKind::Mask);
    }
}

void QiangViewController::updateBelow() {
    qiangInfo1.insert(QStringLiteral("isjie"), QStringLiteral("1"));
    qiangInfo1.insert(QStringLiteral("j_userid"), core::Session::shared().userId());
    platform::NavigationController* stack = navigationController();
    if (!stack) {
        return;
    }
    const QList<platform::ViewController*> screens = stack->viewControllers();
    const qsizetype at = screens.indexOf(this);
    if (at > 0) {
        if (auto* detail = qobject_cast<FindInfoViewController*>(screens.at(at - 1))) {
            detail->pageinfo = QStringLiteral("qianginfo");
            detail->findInfo = qiangInfo1;
        }
    }
}

void QiangViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
    if (m_sharePanel && !m_callAllowed) {
        m_sharePanel->show();
        fadePanel(true);
    }
}

void QiangViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
    if (m_sharePanel) {
        m_sharePanel->hide();  // the panel goes with its screen
    }
}

void QiangViewController::fadePanel(bool in, std::function<void()> done) {
    QPointer<QWidget> panel = m_sharePanel;
    if (!panel) {
        if (done) {
            done();
        }
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(panel->graphicsEffect());
    const qreal from = effect ? effect->opacity() : (in ? 0.0 : 1.0);
    const qreal to = in ? 1.0 : 0.0;
    // A faded panel takes no touches.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents, !in);
    platform::Animation::run(
        kFadeMs, panel,
        [panel, from, to](qreal progress) {
            if (panel) {
                if (auto* e = qobject_cast<QGraphicsOpacityEffect*>(panel->graphicsEffect())) {
                    e->setOpacity(from + (to - from) * progress);
                }
            }
        },
        std::move(done));
}

void QiangViewController::allowCall() {
    m_callAllowed = true;
}

void QiangViewController::sharePYQ() {
    const QJsonObject share = qiangInfo1.value(QLatin1String("share")).toObject();
    // The picture loads while the panel shows; a share before it came goes without one.
    QImage image;
    if (auto* loaded = findChild<platform::RemoteImageView*>(QStringLiteral("shareImg"))) {
        image = loaded->image();
    }
    QPointer<QiangViewController> self(this);
    kits::share::ShareKit::shared().share(
        kits::share::SharePlatform::WechatTimeline, TransferRecord::text(share, "content"), image,
        TransferRecord::text(share, "url"), this, [self](int responseCode) {
            if (!self) {
                return;
            }
            self->fadePanel(false, [self] {
                if (self) {
                    self->allowCall();
                }
            });
            if (responseCode == kits::share::ShareKit::kSuccess) {
                platform::AlertView::showAlert(QStringLiteral("成功"), QStringLiteral("分享成功"),
                                               {QStringLiteral("好")});
            } else {
                platform::AlertView::showAlert(QStringLiteral("抱歉"), QStringLiteral("分享失败"),
                                               {QStringLiteral("好")});
            }
        });
}

void QiangViewController::close() {
    QPointer<QiangViewController> self(this);
    fadePanel(false, [self] {
        if (!self) {
            return;
        }
        if (self->m_sharePanel) {
            if (platform::Window* window = platform::Window::keyWindow()) {
                window->removeOverlay(self->m_sharePanel);
            }
            self->m_sharePanel->deleteLater();
            self->m_sharePanel = nullptr;
        }
        self->allowCall();
    });
}

void QiangViewController::callPhone() {
    if (!m_callAllowed) {
        return;
    }
    // An invalid number dials nothing.
    const QUrl tel = platform::UrlOpener::telUrl(TransferRecord::text(qiangInfo, "c_mobile"));
    if (tel.isValid()) {
        platform::UrlOpener::open(tel);
    }
}

bool QiangViewController::eventFilter(QObject* watched, QEvent* event) {
    // The panel answers the keyboard as a sheet over a mask does: Return and Enter press the
    // focused button, Escape closes it, the arrows go along its buttons.
    if (watched == m_sharePanel && event->type() == QEvent::KeyPress &&
        platform::choiceoverlay::answerKey(static_cast<QKeyEvent*>(event), {shareBtn, closeBtn}, -1,
                                           1)) {
        return true;
    }
    return platform::ViewController::eventFilter(watched, event);
}

void QiangViewController::select() {
    if (m_picker.isOpen()) {
        return;
    }
    ui::ZHPickView* sheet = ui::ZHPickView::initPickviewWithArray(organisations(), false);
    sheet->setPickViewColer(Qt::white);
    sheet->setTintColor(ui::theme::hex(ui::theme::kAccent));
    m_picker.open(sheet, this);
    turnArrow(true);
}

void QiangViewController::turnArrow(bool open) {
    QPixmap image = platform::imageNamed(QStringLiteral("right")).scaled(12, 6);
    arrow->setPixmap(open ? image.transformed(QTransform().rotate(180)) : image);
}

void QiangViewController::closePick() {
    m_picker.close();
}

void QiangViewController::toobarBackBtnHaveClick() {
    turnArrow(false);
}

void QiangViewController::toobarDonBtnHaveClick(ui::ZHPickView*, const QString& resultString) {
    const QString code = organisationCode(resultString);
    if (!code.isEmpty()) {
        m_orgType = code;
    }
    callBtn->setEnabled(true);
    const QString orderid = TransferRecord::text(qiangInfo, "orderid");
    // Without a code or a transfer there is nothing to save.
    if (!m_orgType.isEmpty() && !orderid.isEmpty()) {
        QPointer<QiangViewController> self(this);
        core::Global::getData(
            QStringLiteral("/shuai/save"),
            {{QStringLiteral("orderid"), orderid}, {QStringLiteral("orgtype"), m_orgType}}, this,
            [self](const QJsonValue&) {
                if (self && self->pageinfo == QLatin1String("again")) {
                    self->qiangInfo.insert(QStringLiteral("is_save"), QStringLiteral("1"));
                }
            },
            [](const QString&) {});  // a failed save shows nothing
    }
    jigou->setText(resultString);
    m_picker.close();
}

}  // namespace transfers
