/*
 * Shows a label with the screen's title, its class name, a fixed notice and the arguments it was
 * opened with. The title, the arguments and the loading of the view can come in any order: each
 * leads to refreshLabel(), which rebuilds the whole text from the current state.
 */
#include "ui/PlaceholderScreen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

#include "platform/PlainLabel.h"
#include "ui/Theme.h"

namespace ui {

PlaceholderScreen::PlaceholderScreen(const QString& className, QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(className);
    setProperty("sceneIdentifier", className);
    connect(this, &ViewController::titleChanged, this, [this] { refreshLabel(); });
}

void PlaceholderScreen::setReceived(const QVariantMap& arguments) {
    m_received = arguments;
    refreshLabel();
}

void PlaceholderScreen::viewDidLoad() {
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    m_label = new platform::PlainLabel(this);
    m_label->setObjectName(QStringLiteral("placeholderLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFont(theme::font(14));
    m_label->setTextColor(theme::kSecondaryText);
    layout->addWidget(m_label);
    refreshLabel();
}

// The screen of a later feature: says which one, and what it was opened with.
void PlaceholderScreen::refreshLabel() {
    // The label exists only from viewDidLoad() on. Arguments or a title set earlier are just kept,
    // and viewDidLoad() shows them with its own refresh.
    if (!m_label) {
        return;
    }
    QStringList lines{title(), objectName(), tr("（此页面尚在建设中）")};
    // QVariantMap iterates in key order, so the lines are sorted by argument name, not by the
    // order of insertion.
    for (auto it = m_received.cbegin(); it != m_received.cend(); ++it) {
        const QJsonValue json = QJsonValue::fromVariant(it.value());
        // toString() gives an empty text for a map or a list of variants, so these are written as
        // compact JSON; plain values go through toString().
        const QString value =
            json.isObject()
                ? QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact))
            : json.isArray()
                ? QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact))
                : it.value().toString();
        // The cut at 80 characters applies to the value alone, not to its name.
        lines.append(it.key() + QStringLiteral(": ") + value.left(80));
    }
    // An empty title would leave a blank first line. An argument with an empty value keeps its
    // line, since "name: " is not empty.
    lines.removeAll(QString());
    m_label->setText(lines.join(QLatin1Char('\n')));
    m_label->setAccessibleName(m_label->text());
}

}  // namespace ui
