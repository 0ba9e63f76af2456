/*
 * Collects a consultant's application, uploads its card photos and files it with the service. Taps
 * on the three rows go through Actiondo, which opens a picker; the result comes back to
 * toobarDonBtnHaveClick, which writes it into the row. comfirInfo checks the rows and photos,
 * starts the upload and, when the addresses are there, leads to uploadVerify. Success marks the
 * session as under review and closes the screen after its alert, while a lost answer makes the
 * screen read the status again and adjust the button in showState.
 */
#include "account/ConsultantverifyViewController.h"

#include <QDateTime>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantMap>
#include <memory>

#include "account/SafeViewController.h"
#include "account/VerifyStatus.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/TapRecognizer.h"
#include "platform/UserDefaults.h"
#include "ui/Form.h"
#include "ui/PhotoSlot.h"
#include "ui/PhotoSlotUpload.h"
#include "ui/PickerSheetHost.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"
#include "ui/item.h"

namespace account {

namespace {

constexpr const char* kAnalyticsPage = "ConsultantverifyView";
const QString kJigou = QStringLiteral("jigou");
// Serves as the row's object name, as the picker type and as the name of the list the city picker
// loads, so changing it changes which list is opened.
const QString kCity = QStringLiteral("city");
const QString kTime = QStringLiteral("time");
// Both photos go under one parameter, the first slot's address first.
const QString kCardPhoto = QStringLiteral("cardphoto");

// A picked value is kept in the row's right label, so empty text there means nothing has been
// chosen yet.
QString rowText(ui::item* row) {
    return row->rightLabel()->text();
}

}  // namespace

const QString ConsultantverifyViewController::kCompanyDefault =
    QStringLiteral("consultantverify_company");

const QStringList& ConsultantverifyViewController::institutionKinds() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QStringList kinds{QStringLiteral("银行"), QStringLiteral("小贷、担保、典当"),
                                   QStringLiteral("房产经纪人"), QStringLiteral("互联网金融从业者"),
                                   QStringLiteral("其他")};
    return kinds;
}

ConsultantverifyViewController::ConsultantverifyViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("ConsultantverifyViewController"));
}

ConsultantverifyViewController::~ConsultantverifyViewController() = default;

void ConsultantverifyViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    m_alertTyep = false;
    m_pickerHost = new ui::PickerSheetHost(this);
    m_upload = new ui::PhotoSlotUpload(this, &m_loading);

    // Everything is laid out by hand at the screen's width, with y as the running top edge of the
    // next part.
    const int w = platform::Device::screenSize().width();
    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);

    auto* tips = new platform::PlainLabel(content);
    tips->setObjectName(QStringLiteral("tips"));
    tips->setText(QStringLiteral("认证通过后可获得金融顾问标识，享受更多服务"));
    tips->setFont(ui::theme::systemFont(12));
    tips->setStyleSheet(QStringLiteral("color: %1;").arg(ui::theme::css(ui::theme::kTipsGrey)));
    tips->setGeometry(15, 8, w - 30, 20);

    int y = 35;
    // Takes y by reference and moves it on by one row, so the order of the calls is the order on
    // the screen.
    const auto makeRow = [&](const QString& name, const QString& title) {
        auto* row = new ui::item(title, true, content);
        row->setObjectName(name);
        row->setAccessibleName(title);
        row->setGeometry(0, y, w, ui::item::kHeight);
        y += ui::item::kHeight;
        // The rows share one handler, which tells them apart by the widget it receives.
        connect(platform::TapRecognizer::attachControl(row), &platform::TapRecognizer::tapped, this,
                &ConsultantverifyViewController::Actiondo);
        return row;
    };
    jigou = makeRow(kJigou, QStringLiteral("从业机构"));
    city = makeRow(kCity, QStringLiteral("从业城市"));
    time = makeRow(kTime, QStringLiteral("从业时间"));

    y += 10;
    const auto makeSlot = [&](const QString& name, const QString& title, int position) {
        ui::PhotoSlot::Group group;
        // Both slots carry the same key; the position passed below is what tells front (0) from
        // back (1).
        group.key = kCardPhoto;
        group.title = title;
        group.limit = 1;
        auto* slot = new ui::PhotoSlot(group, position, ui::PhotoSlot::Kind::Fresh, content);
        slot->setObjectName(name);
        slot->setCameraOnly(true);
        slot->move(0, y);
        y += slot->height() + 10;
        return slot;
    };
    cardBtn = makeSlot(QStringLiteral("cardBtn"), QStringLiteral("名片正面"), 0);
    mingpianBtn = makeSlot(QStringLiteral("mingpianBtn"), QStringLiteral("名片背面（选填）"), 1);

    y += 20;
    comfirBtn = ui::form::button(content, QStringLiteral("comfirBtn"), QStringLiteral("提交审核"),
                                 ui::theme::kAccent, 25);
    comfirBtn->setGeometry(20, y, w - 40, 50);
    connect(comfirBtn, &QPushButton::clicked, this, &ConsultantverifyViewController::comfirInfo);
    // The scroll area does not resize its content by itself, so the content needs its full height
    // here: down to the button's top, 50 for the button and 30 of space under it.
    content->resize(w, y + 50 + 30);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);

    // Each opening starts empty, also of an institution typed on an earlier visit.
    platform::UserDefaults::standard().setObject(QString(), kCompanyDefault);
}

void ConsultantverifyViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    const QString company = platform::UserDefaults::standard().stringForKey(kCompanyDefault);
    // An empty default must not be written to the row: it would wipe an institution picked from
    // the list whenever the screen appears again.
    if (!company.isEmpty()) {
        jigou->setRightTile(company);
    }
    kits::analytics::Analytics::shared().beginLogPageView(QString::fromUtf8(kAnalyticsPage));
}

void ConsultantverifyViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(QString::fromUtf8(kAnalyticsPage));
}

bool ConsultantverifyViewController::isPick() const {
    // False as well before viewDidLoad has made the host.
    return m_pickerHost && m_pickerHost->isOpen();
}

bool ConsultantverifyViewController::isCard() const {
    return cardBtn && cardBtn->count() > 0;
}

bool ConsultantverifyViewController::isMP() const {
    return mingpianBtn && mingpianBtn->count() > 0;
}

void ConsultantverifyViewController::openPicker(ui::ZHPickView* picker) {
    picker->setPickViewColer(Qt::white);
    picker->setTintColor(ui::theme::hex(ui::theme::kAccent));
    // Drops the input focus before the sheet opens, so a keyboard and a picker do not compete for
    // the screen.
    ui::form::endEditing(this);
    // Passing this as the delegate is what brings the result back to toobarDonBtnHaveClick.
    m_pickerHost->open(picker, this);
}

void ConsultantverifyViewController::Actiondo(QWidget* view) {
    if (view != jigou && view != city && view != time) {
        return;
    }
    if (view == city) {
        m_pickTypeString = kCity;
    }
    // A tap on a row while a sheet is open just closes it. With the institution list open, a tap
    // on the time row closes the list and a second tap opens the date picker.
    if (isPick()) {
        m_pickerHost->close();
        return;
    }
    if (view == jigou) {
        // Must be set by the time the picker reports back: the result handler goes by this type
        // and not by the picker it is given.
        m_pickTypeString = kJigou;
        openPicker(ui::ZHPickView::initPickviewWithArray(institutionKinds(), false));
    } else if (view == city) {
        openPicker(ui::ZHPickView::initPickviewWithPlistName(kCity, false, true, false));
    } else {
        m_pickTypeString = kTime;
        openPicker(ui::ZHPickView::initDatePickWithDate(
            QDateTime::currentDateTime(), platform::DatePicker::Mode::Date, false, QDateTime()));
    }
}

void ConsultantverifyViewController::closePick() {
    m_pickerHost->close();
}

void ConsultantverifyViewController::toobarDonBtnHaveClick(ui::ZHPickView* pickView,
                                                           const QString& resultString) {
    Q_UNUSED(pickView);
    // Picks the row by the type noted when the sheet was opened; anything but the institution or
    // the time is read as a city.
    if (m_pickTypeString == kJigou) {
        jigou->setRightTile(resultString);
    } else if (m_pickTypeString == kTime) {
        time->setRightTile(resultString);
    } else {
        // "province##code##city##code"; a shorter result names no city and changes nothing.
        const QStringList parts = resultString.split(QStringLiteral("##"));
        // "A##1##B##2" shows "A  B" in the row and keeps "2", the city's code, for the request.
        // Four parts are needed because index 3 is read.
        if (parts.size() >= 4) {
            city->setRightTile(QStringLiteral("%1  %2").arg(parts.at(0), parts.at(2)));
            m_adcode = parts.at(3);
        }
    }
    // Closes the sheet for every result, also one that changed nothing.
    m_pickerHost->close();
}

void ConsultantverifyViewController::toobarBackBtnHaveClick() {}

void ConsultantverifyViewController::comfirInfo() {
    // Sending has two stages, the photo upload and then the request, and either one still running
    // blocks a new press.
    if (m_upload->isRunning() || m_submit.isBusy()) {
        return;  // one submission at a time
    }
    if (rowText(jigou).isEmpty()) {
        ui::form::alert(QStringLiteral("请输入从业机构"), this);
        return;
    }
    // Stored now because uploadVerify runs later, after the upload, and reads the member instead
    // of the row.
    m_company = rowText(jigou);
    if (rowText(city).isEmpty()) {
        ui::form::alert(QStringLiteral("请输入从业城市"), this);
        return;
    }
    if (rowText(time).isEmpty()) {
        ui::form::alert(QStringLiteral("请输入从业时间"), this);
        return;
    }
    // Only the front of the card is required; the back is optional and has no check.
    if (!isCard()) {
        ui::form::alert(QStringLiteral("请补充名片信息"), this);
        return;
    }
    // Every submission uploads its photos afresh and sends once, when all of them have their
    // addresses; a failed upload alerts once and sends nothing.
    m_loading.beginLoading();
    // Sent once the upload's reply handling is over, not from inside it.
    m_upload->start({cardBtn, mingpianBtn}, [this](const QVariantMap& photos) {
        // The queued call gets its own copy of the addresses. With this as its context, Qt drops
        // it if the screen is destroyed before it runs.
        QMetaObject::invokeMethod(
            this, [this, photos] { uploadVerify(photos); }, Qt::QueuedConnection);
    });
}

void ConsultantverifyViewController::uploadVerify(const QVariantMap& photos) {
    const QVariantMap params{{QStringLiteral("company"), m_company},
                             {QStringLiteral("adcode"), m_adcode},
                             {kCardPhoto, photos.value(kCardPhoto)}};
    ui::FormRequest::Lost lost(kLostText);
    // Runs when the outcome of the request is in doubt and reads the status from the service. The
    // first callback marks that a status arrived; the closing one then reports done, or failed if
    // none did.
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) {
        // Shared by the two callbacks, which run after this function has returned; a local
        // variable would be gone by then.
        auto shown = std::make_shared<bool>(false);
        readVerifyStatus(
            this,
            [this, shown](const QJsonObject& data) {
                *shown = true;
                showState(core::jsonText(data.value(QStringLiteral("consultantstatus"))));
            },
            [done, shown] { *shown ? done() : done.failed(); });
    };
    // "顾问认证审核中" can answer a second press after a first that went through.
    lost.afterRefusal = true;
    // The upload's loading view stays until the application has its answer.
    m_submit.submit(
        QStringLiteral("/userbase/consultantverify"), params,
        [this](const QJsonValue&) {
            // The loading view has been up since comfirInfo, so both the success and the failure
            // path have to end it.
            m_loading.endLoading();
            m_alertTyep = true;
            core::Session& session = core::Session::shared();
            const QString underReview = QStringLiteral("2");
            // The status is written to both session records, so screens reading either one see "2"
            // without asking the service again.
            session.profileInfo.insert(QStringLiteral("consultantstatus"), underReview);
            session.userInfo.insert(QStringLiteral("consultantstatus"), underReview);
            // The missing-input alerts come to the same delegate; the tag lets
            // clickedButtonAtIndex leave the screen for this one alone.
            ui::form::alert(QStringLiteral("恭喜您提交顾问审核成功，请耐心等待审核结果。"), this)
                ->setTag(kSuccessAlertTag);
        },
        std::move(lost), [this](const core::RequestFailure&) { m_loading.endLoading(); });
}

// An application under review ("2") or passed ("4") cannot be filed again: the button says so.
// The rows and photos stay as they were.
void ConsultantverifyViewController::showState(const QString& status) {
    // "2" and "4" disable the button and show the status as its title. Any other value, an empty
    // one included, turns it back into a working submit button.
    const bool filed = status == QLatin1String("2") || status == QLatin1String("4");
    comfirBtn->setEnabled(!filed);
    ui::form::setTitle(comfirBtn,
                       filed ? SafeViewController::stateText(status) : QStringLiteral("提交审核"));
    ui::form::setBackground(comfirBtn,
                            ui::theme::hex(filed ? ui::theme::kDisabled : ui::theme::kAccent));
}

void ConsultantverifyViewController::clickedButtonAtIndex(platform::AlertView* alertView,
                                                          int buttonIndex) {
    Q_UNUSED(buttonIndex);
    // Closing an alert about missing input keeps the screen open with what has been entered.
    if (alertView && alertView->tag() == kSuccessAlertTag) {
        m_alertTyep = false;
        backPage();
    }
}

void ConsultantverifyViewController::backPage() {
    // Does nothing when the screen was shown without a navigation controller.
    if (platform::NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

}  // namespace account
