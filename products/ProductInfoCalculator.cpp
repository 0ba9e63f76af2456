// ProductInfoViewController: the calculator (amount, term, rates) and its calculation.
#include <QJsonArray>
#include <QLineEdit>

#include "core/JsonText.h"
#include "core/LoanInput.h"
#include "platform/PlainLabel.h"
#include "platform/TextField.h"
#include "products/ProductInfoViewController.h"
#include "ui/TermPicker.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"

namespace products {

void ProductInfoViewController::moneyEnded() {
    using namespace core::loaninput;
    // An emptied field means the minimum, shown and kept alike, so what is sent is what shows.
    const double typed = moneyD->text().isEmpty() ? m_minrange : leadingNumber(moneyD->text());
    const double amount = clampAmount(typed, m_minrange, m_maxrange);
    moneyD->setText(amountText(amount));
    const QString money = moneyParam(leadingNumber(moneyD->text()));
    if (money != m_iMoney) {
        m_iMoney = money;
        calculate();
    }
}

void ProductInfoViewController::rateEnded(QLineEdit* rateField) {
    if (rateField->text().isEmpty()) {
        return;
    }
    const bool deal = rateField == cpD;
    const QString shown = core::loaninput::raisedRate(rateField->text(), deal ? m_minCP : m_minSCP);
    rateField->setText(shown);
    QString& kept = deal ? m_iCp : m_iScp;
    if (shown != kept) {
        kept = shown;
        calculate();
    }
}

void ProductInfoViewController::Actiondo() {
    resignKeyboard();
    if (m_picker.isOpen()) {
        m_picker.close();
        return;
    }
    ui::TermPicker::open(m_picker, this, m_termRange, m_timeArr);
}

void ProductInfoViewController::closePick() {
    m_picker.close();
}

void ProductInfoViewController::toobarBackBtnHaveClick() {}

void ProductInfoViewController::toobarDonBtnHaveClick(ui::ZHPickView*,
                                                      const QString& resultString) {
    m_picker.close();
    // An empty picker (the longest term below the shortest) chooses nothing.
    if (resultString.isEmpty() || resultString == timeD->text()) {
        return;
    }
    timeD->setText(resultString);
    m_iTime = QString::number(core::loaninput::leadingInteger(resultString));
    calculate();
}

void ProductInfoViewController::calculate(bool followUp) {
    m_recalculating = followUp;
    // The overlay covers the window meanwhile; a second calculation cannot start.
    m_calc.getData(
        QStringLiteral("/product2/calcrebate"),
        {{QStringLiteral("productnum"), core::jsonText(m_productInfo, "productnum")},
         {QStringLiteral("i_money"), m_iMoney},
         {QStringLiteral("i_deadline"), m_iTime},
         {QStringLiteral("cp"), m_iCp},
         {QStringLiteral("scp"), m_iScp}},
        [this](const QJsonValue& data) { calculated(data.toObject()); },
        [this](const QString&) { restoreCalculated(); });
}

// A failed calculation leaves the commission shown as it was; the values go back to the ones it
// was worked out for, so the screen, 立即申请 and the next entry of the same value agree.
void ProductInfoViewController::keepCalculated() {
    m_calculated = {m_iMoney,       m_iTime,       m_iCp,       m_iScp,
                    moneyD->text(), timeD->text(), cpD->text(), serviceD->text()};
}

void ProductInfoViewController::restoreCalculated() {
    m_iMoney = m_calculated.money;
    m_iTime = m_calculated.time;
    m_iCp = m_calculated.cp;
    m_iScp = m_calculated.scp;
    moneyD->setText(m_calculated.moneyText);
    timeD->setText(m_calculated.timeText);
    cpD->setText(m_calculated.cpText);
    serviceD->setText(m_calculated.scpText);
}

void ProductInfoViewController::calculated(const QJsonObject& data) {
    using namespace core::loaninput;
    const QString lcp = core::jsonText(data, "lcp");
    const QString lscp = core::jsonText(data, "lscp");
    cpD->setPlaceholderText(QStringLiteral("最低") + lcp);
    serviceD->setPlaceholderText(QStringLiteral("最低") + lscp);
    m_minCP = leadingNumber(lcp);
    m_minSCP = leadingNumber(lscp);
    // A shown rate under a new minimum is raised, and the raised rate is the one kept.
    bool raised = false;
    for (QLineEdit* rate : {cpD, serviceD}) {
        if (rate->isHidden() || rate->text().isEmpty()) {
            continue;
        }
        const QString shown = raisedRate(rate->text(), rate == cpD ? m_minCP : m_minSCP);
        if (shown != rate->text()) {
            rate->setText(shown);
            (rate == cpD ? m_iCp : m_iScp) = shown;
            raised = true;
        }
    }
    yongjin->setText(QStringLiteral("￥ ") +
                     QString::asprintf("%.2f", leadingNumber(core::jsonText(data, "money"))));
    const QJsonArray details = data.value(QLatin1String("rebatedetail")).toArray();
    for (int i = 0; i < details.size(); ++i) {
        platform::PlainLabel* title = panelLabel(kPanelTitleTag + i);
        platform::PlainLabel* value = panelLabel(kPanelValueTag + i);
        if (!title || !value) {
            break;  // entries beyond the panel's rows
        }
        const QJsonObject entry = details.at(i).toObject();
        title->setText(core::jsonText(entry, "title"));
        value->setText(core::jsonText(entry, "money") + core::jsonText(entry, "unit"));
    }
    // The commission shown is then worked out again for the rates kept, once.
    if (raised && !m_recalculating) {
        calculate(true);
    } else {
        keepCalculated();
    }
}

}  // namespace products
