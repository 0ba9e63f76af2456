/*
 * Takes a withdrawal from the form to the service. viewDidLoad builds the fields and reads the
 * bank cards and figures; selectBank offers the cards and toobarDonBtnHaveClick records the chosen
 * one. tixian checks the form, freezes its values in m_attempt and asks for the payment password.
 * passwordGiven then runs the password check, the bind request and apply strictly one after
 * another, and each way out goes through attemptEnded. When the answer to the application is lost,
 * readAgain fetches the figures so that the user can see what happened.
 */
#include "wallet/WithdrawalsViewController.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include "core/AppConfig.h"
#include "core/Global.h"
#include "kits/analytics/Analytics.h"
#include "platform/Device.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/PatternTextField.h"
#include "platform/PickerWheel.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"
#include "wallet/LMPopInputPasswordView.h"
#include "wallet/MyMoneyViewController.h"
#include "wallet/NACustomCell.h"
#include "wallet/WalletForm.h"

namespace wallet {

namespace {

QString cardTitle(const QJsonObject& card) {
    // Gives "Name(1234)". Both values go in with one arg call, so a "%2" inside a bank's name
    // would not be taken for a place marker.
    return QStringLiteral("%1(%2)").arg(card.value(QStringLiteral("bankname")).toString(),
                                        card.value(QStringLiteral("jbankaccount")).toString());
}

QLabel* caption(QWidget* screen, const QString& text, int x, int y, int w) {
    auto* label = new QLabel(text, screen);
    label->setStyleSheet(
        QStringLiteral("color: %1;").arg(ui::theme::css(ui::theme::kSecondaryText)));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(x, y, w, 20);
    return label;
}

}  // namespace

WithdrawalsViewController::WithdrawalsViewController(QWidget* parent)
    : platform::ViewController(parent), m_picker(this) {
    setObjectName(QStringLiteral("WithdrawalsViewController"));
}

WithdrawalsViewController::~WithdrawalsViewController() = default;

QString WithdrawalsViewController::successText() {
    return QStringLiteral(
               "恭喜您，您的提现申请提交成功，我们将在三个工作日内处理，如需帮助请联系") +
           core::AppConfig::shared().hotlineDisplay();
}

QString WithdrawalsViewController::yuan(const QJsonValue& fen) {
    return form::yuanText(fen);
}

void WithdrawalsViewController::viewDidLoad() {
    ui::form::fillBackground(this);
    const int w = platform::Device::screenSize().width();
    const int half = w / 2;
    caption(this, QStringLiteral("可提现金额（元）"), 0, 20, half);
    caption(this, QStringLiteral("累计提现（元）"), half, 20, half);
    const QFont big = ui::theme::plainFont(22);
    yueT = new QLabel(QStringLiteral("0.00"), this);
    yueT->setObjectName(QStringLiteral("yueT"));
    leijiT = new QLabel(QStringLiteral("0.00"), this);
    leijiT->setObjectName(QStringLiteral("leijiT"));
    for (QLabel* figure : {yueT, leijiT}) {
        figure->setFont(big);
        figure->setTextFormat(Qt::PlainText);
        figure->setAlignment(Qt::AlignCenter);
        figure->setStyleSheet(QStringLiteral("color: %1;").arg(ui::theme::css(ui::theme::kAccent)));
    }
    yueT->setGeometry(0, 44, half, 30);
    leijiT->setGeometry(half, 44, half, 30);

    // Made before the input fields because tixianT and bankKai are both handed it.
    topView = new platform::KeyboardAccessoryBar(this);
    connect(topView, &platform::KeyboardAccessoryBar::donePressed, this,
            &WithdrawalsViewController::resignKeyboard);
    // Yuan with at most two decimals: times 100 it is a whole number of fen.
    tixianT = new platform::PatternTextField(this);
    tixianT->setObjectName(QStringLiteral("tixianT"));
    tixianT->setKeyboardType(platform::TextField::KeyboardType::DecimalPad);
    tixianT->setHoldsYuan(true);
    // Allows "200", "200." and "200.55", but not ".5" or "200.555". The largest amount,
    // 999999999.99, is 99999999999 fen, which a double still holds exactly.
    tixianT->setPattern(QStringLiteral("^\\d{1,9}(\\.\\d{0,2})?$"));
    tixianT->setPatternHint(QStringLiteral("最多九位整数和两位小数"));
    tixianT->setPlaceholder(QStringLiteral("请输入提现金额（不低于200元）"));
    tixianT->setInputAccessoryView(topView);
    tixianT->setStyleSheet(QStringLiteral("background: white;"));
    tixianT->setTextMargins(43, 0, 0, 0);  // as the kit's form fields
    tixianT->setGeometry(20, 100, w - 40, 45);
    banT =
        ui::form::field(this, QStringLiteral("banT"), QStringLiteral("请选择银行卡"), 0, nullptr);
    ui::form::showChoiceOnly(banT);
    banT->setGeometry(20, 155, w - 40, 45);
    // A transparent button the size of the field lies over it, so a tap opens the card sheet
    // instead of editing the text. It is a child of banT, hence the position 0, 0.
    auto* pick = new QPushButton(banT);
    pick->setObjectName(QStringLiteral("selectBank"));
    ui::form::captionChoice(pick, QStringLiteral("选择银行卡"), banT);
    pick->setFlat(true);
    pick->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    pick->setGeometry(0, 0, w - 40, 45);
    bankKai = ui::form::field(this, QStringLiteral("bankKai"), QStringLiteral("请输入银行开户行"),
                              0, topView);
    bankKai->setGeometry(20, 210, w - 40, 45);
    comfirBtn = ui::form::button(this, QStringLiteral("comfirBtn"), QStringLiteral("提现"),
                                 ui::theme::kAccent, 22);
    comfirBtn->setGeometry(20, 285, w - 40, 44);
    connect(pick, &QPushButton::clicked, this, &WithdrawalsViewController::selectBank);
    connect(comfirBtn, &QPushButton::clicked, this, &WithdrawalsViewController::tixian);

    // Comes last because the reply writes to yueT, leijiT and perhaps banT, which must exist by
    // then.
    loadBindInfo(ui::FormRequest::Failure::Alert);
}

// ended hears how the read went: true once the new list and figures are on screen, false when the
// request failed or could not be sent. It may be empty, as on the first load.
void WithdrawalsViewController::loadBindInfo(ui::FormRequest::Failure failure,
                                             std::function<void(bool shown)> ended) {
    const bool sent = m_list.getData(
        QStringLiteral("/wallet/mybind"), {},
        [this, ended](const QJsonValue& data) {
            setBindInfo(data.toObject());
            if (ended) {
                ended(true);
            }
        },
        [ended](const QString&) {
            if (ended) {
                ended(false);
            }
        },
        failure);
    // A request that was not sent is reported here, or a caller waiting on ended would never hear
    // back.
    if (!sent && ended) {
        ended(false);
    }
}

void WithdrawalsViewController::setBindInfo(const QJsonObject& reply) {
    // A list read again keeps the chosen card where it still is, and lets it go where it is not.
    const QJsonValue chosen =
        m_selectIndex >= 0 && m_selectIndex < m_bindInfo.size()
            ? m_bindInfo.at(m_selectIndex).toObject().value(QStringLiteral("id"))
            : QJsonValue(QJsonValue::Undefined);
    // The chosen card's id was taken above because m_selectIndex refers to the old list, which is
    // lost here.
    m_bindInfo = reply.value(QStringLiteral("list")).toArray();
    if (m_selectIndex >= 0) {
        m_selectIndex = -1;
        for (int i = 0; i < m_bindInfo.size(); ++i) {
            const QJsonObject card = m_bindInfo.at(i).toObject();
            // If the chosen card with id 7 moves from row 2 to row 0, the index follows it to 0. A
            // chosen card that had no id matches nothing, so it is never mistaken for another card
            // without one.
            if (!chosen.isUndefined() && card.value(QStringLiteral("id")) == chosen) {
                m_selectIndex = i;
                banT->setText(cardTitle(card));
                break;
            }
        }
        if (m_selectIndex < 0) {
            // The field must not name a card the index no longer points to; once it is empty,
            // tixian asks for a card again.
            banT->clear();
        }
    }
    // Both figures come in fen, and a key missing from the reply shows 0.00.
    leijiT->setText(yuan(reply.value(QStringLiteral("withdrawed"))));
    yueT->setText(yuan(reply.value(QStringLiteral("withdrawfree"))));
}

void WithdrawalsViewController::readAgain(const ui::FormRequest::ReadDone& done) {
    // The alert has said what happened; a failed re-read adds no second alert over it. The
    // figures on this screen tell whether the withdrawal was made.
    loadBindInfo(ui::FormRequest::Failure::Quiet, [done](bool shown) {
        if (shown) {
            done.shown();
        } else {
            done.failed();
        }
    });
    // This second read runs on its own request and done does not wait for it: done reports on this
    // screen's figures alone.
    m_wallet.getData(
        QStringLiteral("/wallet/mywallet"), {},
        [this](const QJsonValue& data) {
            // The wallet home below shows the new figures without waiting for the way back.
            if (platform::NavigationController* nav = navigationController()) {
                for (platform::ViewController* screen : nav->viewControllers()) {
                    // The cast gives null for the other screens on the stack, so just a wallet
                    // home is updated.
                    if (auto* home = qobject_cast<MyMoneyViewController*>(screen)) {
                        home->setMoneyInfo(data.toObject());
                    }
                }
            }
        },
        {}, ui::FormRequest::Failure::Quiet);
}

void WithdrawalsViewController::mousePressEvent(QMouseEvent* event) {
    // A press on the page puts the keyboard away before the base class handles the event.
    ui::form::endEditing(this);
    platform::ViewController::mousePressEvent(event);
}

void WithdrawalsViewController::resignKeyboard() {
    ui::form::endEditing(this);
}

void WithdrawalsViewController::selectBank() {
    ui::form::endEditing(this);
    if (m_bindInfo.isEmpty()) {
        ui::form::alert(QStringLiteral("暂无可提现的银行卡"), nullptr);
        return;
    }
    // The titles and icons are copied out of the cards because the sheet asks for its row views
    // through a callback that can outlive this method.
    QStringList rows;
    QStringList icons;
    for (const QJsonValue& card : std::as_const(m_bindInfo)) {
        rows << cardTitle(card.toObject());
        icons << card.toObject().value(QStringLiteral("icon")).toString();
    }
    const int wheelWidth = platform::Device::screenSize().width();
    ui::ZHPickView* sheet = ui::ZHPickView::initPickviewWithRowViews(
        rows, NACustomCell::kHeight,
        [rows, icons, wheelWidth](int row) {
            // QList::value gives an empty text for a row outside the list, where at would assert.
            return new NACustomCell(rows.value(row), icons.value(row), wheelWidth);
        },
        false);
    sheet->setPickViewColer(Qt::white);
    sheet->setToolbarTitles(QStringLiteral("\u3000\u3000取消"), QStringLiteral("确定\u3000\u3000"),
                            ui::theme::hex(ui::theme::kAccent));
    // The middle row is highlighted, the one leaving it no longer.
    platform::PickerWheel* wheel = sheet->pickerView();
    const auto light = [wheel](int row, bool on) {
        // A row without a view gives null here and is passed over.
        if (auto* cell = qobject_cast<NACustomCell*>(wheel->viewForRow(row, 0))) {
            cell->setHighlighted(on);
        }
    };
    // With the sheet as context, Qt drops both connections when the sheet is destroyed.
    connect(wheel, &platform::PickerWheel::rowDidComeToMiddle, sheet,
            [light](int row, int) { light(row, true); });
    connect(wheel, &platform::PickerWheel::rowDidLeaveMiddle, sheet,
            [light](int row, int) { light(row, false); });
    // The row in the middle at the start may have come there before the signals were connected, so
    // it is lit by hand.
    light(wheel->middleRow(0), true);
    m_picker.open(sheet, this);
}

void WithdrawalsViewController::toobarDonBtnHaveClick(ui::ZHPickView* pickView,
                                                      const QString& resultString) {
    Q_UNUSED(resultString);
    // Without a wheel the row is -1, and the earlier choice stays as it was.
    const int row = pickView->pickerView() ? pickView->pickerView()->selectedRowInComponent(0) : -1;
    if (row >= 0 && row < m_bindInfo.size()) {
        m_selectIndex = row;
        const QJsonObject card = m_bindInfo.at(row).toObject();
        banT->setText(cardTitle(card));
        const QJsonValue branch = card.value(QStringLiteral("bankaddress"));
        // Three cases: a branch with text fills the field; a card without the key clears it, so
        // the branch of the card chosen before does not linger; a key that is present but empty
        // leaves what the user typed.
        if (branch.toString() != QLatin1String("")) {
            bankKai->setText(branch.toString());
        } else if (branch.isUndefined()) {
            bankKai->clear();
        }
    }
    // The sheet closes whether or not a row was taken.
    m_picker.close();
}

void WithdrawalsViewController::tixian() {
    ui::form::endEditing(this);
    // The figures being read again after a withdrawal that may have been made come first.
    if (m_check.isBusy() || m_bind.isBusy() || m_apply.isBusy() || m_list.isBusy() ||
        m_wallet.isBusy()) {
        return;
    }
    QString wrong;
    // The first problem found is the one shown: with both the amount and the card missing, the
    // alert asks for the amount. The number is compared with kMinimum only after the field is
    // known to hold text and a card is chosen.
    if (tixianT->text().isEmpty()) {
        wrong = QStringLiteral("请输入提现金额");
    } else if (banT->text().isEmpty() || m_selectIndex < 0) {
        wrong = QStringLiteral("请选择银行");
    } else if (tixianT->text().toDouble() < kMinimum) {
        wrong = QStringLiteral("提现金额不能低于200元。");
    } else if (bankKai->text().isEmpty()) {
        wrong = QStringLiteral("请输入银行开户行");
    }
    if (!wrong.isEmpty()) {
        ui::form::alert(wrong, nullptr);
        return;
    }
    if (m_selectIndex < 0 || m_selectIndex >= m_bindInfo.size()) {
        return;  // never without a card's "id"
    }
    // The values are taken now: the password confirms these, not what the fields hold later.
    const QJsonValue id = m_bindInfo.at(m_selectIndex).toObject().value(QStringLiteral("id"));
    // The amount goes out as whole fen in text, so 200.55 becomes "20055". "%.0f" rounds instead
    // of cutting, which matters because a decimal times 100 can land just below the whole number,
    // as 1.15 does with 114.99999999999999. The raised serial tells this attempt from earlier
    // ones.
    m_attempt = Attempt{++m_serial, QString::asprintf("%.0f", tixianT->text().toDouble() * 100),
                        form::idText(id), bankKai->text(), false};
    const quint64 attempt = m_attempt.serial;
    // The callback carries the serial alone; the values stay in m_attempt, and passwordGiven
    // compares the two.
    askPayPassword(this,
                   [this, attempt](const QString& digits) { passwordGiven(attempt, digits); });
}

void WithdrawalsViewController::passwordGiven(quint64 attempt, const QString& digits) {
    ui::form::endEditing(this);
    // Digits count once and for the current attempt alone. If attempt 4 has begun, a pop-up still
    // holding serial 3 is ignored, and a second answer for 4 stops at confirmed, so one
    // confirmation cannot start two withdrawals.
    if (attempt == 0 || attempt != m_attempt.serial || m_attempt.confirmed) {
        return;
    }
    m_attempt.confirmed = true;
    const auto ended = [this](const QString&) { attemptEnded(); };
    // Each request starts in the success callback of the one before, so a refused password reaches
    // neither the bind nor the application. A request that fails or cannot be sent ends the
    // attempt, and the user starts again from the button.
    const bool sent = m_check.getData(
        QStringLiteral("/wallet/checkpaypasswd"),
        {{QStringLiteral("passwd"), form::hashed(digits)}},
        [this, ended](const QJsonValue&) {
            // The content of the bind reply is not used; its success is what lets apply run.
            if (!m_bind.getData(
                    QStringLiteral("/chinapnr/bind"), {}, [this](const QJsonValue&) { apply(); },
                    ended)) {
                attemptEnded();
            }
        },
        ended);
    if (!sent) {
        attemptEnded();
    }
}

void WithdrawalsViewController::apply() {
    ui::form::endEditing(this);
    const Attempt attempt = m_attempt;
    // Without a readable answer nothing here can tell whether the withdrawal was made, so this
    // case gets its own text and a fresh read of the figures.
    ui::FormRequest::Lost lost(kUnknownText);
    lost.readAgain = [this](const ui::FormRequest::ReadDone& done) { readAgain(done); };
    const bool sent = m_apply.submit(
        QStringLiteral("/withdraw/apply"),
        {{QStringLiteral("money"), attempt.money},
         {QStringLiteral("bid"), attempt.bid},
         {QStringLiteral("bankaddress"), attempt.bankaddress}},
        [this](const QJsonValue&) {
            // The attempt is dropped before the result page goes up, so no confirmed attempt is
            // left behind when the user comes back.
            attemptEnded();
            ui::ScreenPush::push(this, ui::routes::moneyResult(successText()));
        },
        lost, [this](const core::RequestFailure&) { attemptEnded(); });
    if (!sent) {
        attemptEnded();
    }
}

void WithdrawalsViewController::attemptEnded() {
    // m_serial is left alone: it keeps counting, so the next attempt gets a number that no earlier
    // pop-up carries.
    m_attempt = Attempt{};
}

void WithdrawalsViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // The name has to match the one in viewWillDisappear, since the two calls mark the start and
    // end of the same page view.
    kits::analytics::Analytics::shared().beginLogPageView(QStringLiteral("WithDrawalsView"));
}

void WithdrawalsViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    // A pop-up left up would confirm this screen's action from under the one covering it.
    cancelPayPasswords(this);
    kits::analytics::Analytics::shared().endLogPageView(QStringLiteral("WithDrawalsView"));
}

}  // namespace wallet
