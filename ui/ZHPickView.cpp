#include "ui/ZHPickView.h"

#include <QHBoxLayout>
#include <QJsonValue>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QToolButton>

#include "core/JsonText.h"
#include "core/ResourceTables.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/PickerWheel.h"
#include "platform/PlainLabel.h"
#include "platform/Window.h"
#include "ui/Overlays.h"
#include "ui/ZHPickViewDelegate.h"

namespace ui {

namespace {

const QString kSeparator = QStringLiteral("##");

// The toolbar: white, with a hairline border in 0xCCCCCC.
class PickToolbar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(0xCC, 0xCC, 0xCC));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The selected title of every wheel, joined without a separator; empty, never null.
QString selectedTitles(const platform::PickerWheel* wheels) {
    QString joined = QStringLiteral("");
    for (int c = 0; c < wheels->numberOfComponents(); ++c) {
        joined += wheels->titleForRow(wheels->selectedRowInComponent(c), c);
    }
    return joined;
}

QToolButton* makeItem(const QString& title, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(title);
    button->setAccessibleName(title.trimmed());
    button->setAutoRaise(true);
    button->setFont(platform::PlainLabel::fontNamed(QStringLiteral("Helvetica-light"), 18));
    button->setStyleSheet(
        QStringLiteral("QToolButton { color: black; border: none; padding: 0 8px; }"));
    return button;
}

// The entries of a one-key object: the list under its first key.
QStringList entriesOf(const QJsonValue& element) {
    QStringList entries;
    const QJsonObject object = element.toObject();
    if (object.isEmpty()) {
        return entries;
    }
    for (const QJsonValue& entry : object.begin().value().toArray()) {
        entries.append(core::jsonText(entry));
    }
    return entries;
}

QString firstKey(const QJsonValue& element) {
    const QJsonObject object = element.toObject();
    return object.isEmpty() ? QString() : object.begin().key();
}

}  // namespace

ZHPickView::ZHPickView(bool isHaveNavControler) : m_isHaveNavControler(isHaveNavControler) {
    setObjectName(QStringLiteral("ZHPickView"));
    setAccessibleName(tr("选择器"));
    setAutoFillBackground(true);
    buildToolbar();
}

ZHPickView::~ZHPickView() = default;

ZHPickView* ZHPickView::initPickviewWithPlistName(const QString& plistName, bool isHaveNavControler,
                                                  bool isShowNowLocation, bool isShowAllLocation) {
    auto* view = new ZHPickView(isHaveNavControler);
    view->m_plistName = plistName;
    view->m_isShowNowLocation = isShowNowLocation;
    view->m_isShowAllLocation = isShowAllLocation;
    QJsonArray array = core::ResourceTables::array(plistName);
    if (isShowAllLocation) {
        QJsonArray rebuilt;
        rebuilt.append(QJsonObject{{kAllRegions, QJsonArray{kAllRegions}}});
        for (const QJsonValue& element : array) {
            const QJsonObject region = element.toObject();
            if (region.isEmpty()) {
                continue;
            }
            QJsonArray entries = region.begin().value().toArray();
            entries.prepend(kAllRegions);
            rebuilt.append(QJsonObject{{region.begin().key(), entries}});
        }
        array = rebuilt;
    }
    view->setUpList(array);
    view->placeSheet();
    return view;
}

ZHPickView* ZHPickView::initPickviewWithArray(const QJsonArray& array, bool isHaveNavControler) {
    auto* view = new ZHPickView(isHaveNavControler);
    view->setUpList(array);
    view->placeSheet();
    return view;
}

ZHPickView* ZHPickView::initPickviewWithArray(const QStringList& strings, bool isHaveNavControler) {
    return initPickviewWithArray(QJsonArray::fromStringList(strings), isHaveNavControler);
}

ZHPickView* ZHPickView::initPickviewWithRowViews(const QStringList& strings, int rowHeight,
                                                 std::function<QWidget*(int row)> make,
                                                 bool isHaveNavControler) {
    ZHPickView* view = initPickviewWithArray(strings, isHaveNavControler);
    if (view->m_pickerView) {
        view->m_pickerView->setRowViews(0, rowHeight, std::move(make));
    }
    return view;
}

ZHPickView* ZHPickView::initDatePickWithDate(const QDateTime& date,
                                             platform::DatePicker::Mode datePickerMode,
                                             bool isHaveNavControler, const QDateTime& rang) {
    auto* view = new ZHPickView(isHaveNavControler);
    view->setUpDate(date, datePickerMode, rang);
    view->placeSheet();
    return view;
}

void ZHPickView::buildToolbar() {
    const int width = platform::Device::screenSize().width();
    m_toolbar = new PickToolbar(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setGeometry(0, 0, width, kToolbarHeight);
    auto* layout = new QHBoxLayout(m_toolbar);
    layout->setContentsMargins(4, 0, 4, 0);
    // The ideographic spaces keep the titles off the screen's edges.
    m_cancelButton =
        makeItem(QStringLiteral("\u3000取消"), QStringLiteral("cancelButton"), m_toolbar);
    m_doneButton = makeItem(QStringLiteral("确定\u3000"), QStringLiteral("doneButton"), m_toolbar);
    layout->addWidget(m_cancelButton);
    layout->addStretch(1);
    layout->addWidget(m_doneButton);
    connect(m_cancelButton, &QToolButton::clicked, this, &ZHPickView::remove);
    connect(m_doneButton, &QToolButton::clicked, this, &ZHPickView::doneTapped);
}

void ZHPickView::setUpList(const QJsonArray& array) {
    m_plistArray = array;
    for (const QJsonValue& element : array) {
        m_isLevelArray = element.isArray();
        m_isLevelString = element.isString() || element.isDouble();
        m_isLevelDic = element.isObject();
        if (element.isObject()) {
            m_dicKeyArray.append(element.toObject().keys());
        }
    }
    if (!m_isLevelDic) {
        // Only a cascade keeps a first level; mixed lists decided by their last element.
        m_dicKeyArray.clear();
    }
    if (m_isLevelDic && !array.isEmpty()) {
        m_state = firstKey(array.first());
    }

    m_pickerView = new platform::PickerWheel(this);
    m_pickerView->setObjectName(QStringLiteral("pickerView"));
    QList<QStringList> components;
    if (m_isLevelArray) {
        for (int c = 0; c < array.size(); ++c) {
            components.append(rowsForWheel(c));
        }
    } else if (m_isLevelDic) {
        components = {rowsForWheel(0), rowsForWheel(1)};
    } else {
        components = {rowsForWheel(0)};
    }
    m_pickerView->setComponents(components);
    if (m_isLevelDic) {
        // The city table's levels are places; any other cascade is a category and its kinds
        // (the type menu's "catbigk" and "catsmallk").
        setWheelNames(m_plistName.isEmpty() ? QStringList{tr("大类"), tr("小类")}
                                            : QStringList{tr("省份"), tr("城市")});
    }
    m_pickeviewHeight = platform::PickerWheel::DefaultHeight;
    m_pickerView->setGeometry(0, kToolbarHeight, platform::Device::screenSize().width(),
                              m_pickeviewHeight);
    connect(m_pickerView, &platform::PickerWheel::didSelectRow, this, &ZHPickView::wheelTurned);
}

void ZHPickView::setWheelNames(const QStringList& names) {
    for (int i = 0; m_pickerView && i < names.size(); ++i) {
        m_pickerView->setComponentAccessibleName(i, names.at(i));
    }
}

void ZHPickView::setUpDate(const QDateTime& date, platform::DatePicker::Mode mode,
                           const QDateTime& rang) {
    m_datePicker = new platform::DatePicker(mode, this);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    m_datePicker->setAutoFillBackground(true);
    QPalette p = m_datePicker->palette();
    p.setColor(QPalette::Window, Qt::white);
    m_datePicker->setPalette(p);
    if (rang.isValid()) {
        m_datePicker->setMinimumDate(rang);
    }
    if (date.isValid()) {
        m_datePicker->setDate(date);
    }
    m_pickeviewHeight = m_datePicker->sizeHint().height();
    m_datePicker->setGeometry(0, kToolbarHeight, platform::Device::screenSize().width(),
                              m_pickeviewHeight);
}

void ZHPickView::placeSheet() {
    const QSize screen = platform::Device::screenSize();
    const int height = m_pickeviewHeight + kToolbarHeight;
    int y = screen.height() - height;
    if (m_isHaveNavControler) {
        y -= kNavigationLift;
    }
    setGeometry(0, y, screen.width(), height);
}

QString ZHPickView::displayTitle(const QString& entry) {
    const int cut = entry.indexOf(kSeparator);
    return cut < 0 ? entry : entry.left(cut);
}

QStringList ZHPickView::cascadeEntries(int region) const {
    if (region < 0 || region >= m_plistArray.size()) {
        return {};
    }
    return entriesOf(m_plistArray.at(region));
}

QStringList ZHPickView::rowsForWheel(int component) const {
    QStringList rows;
    if (m_isLevelArray) {
        for (const QJsonValue& title : m_plistArray.at(component).toArray()) {
            rows.append(core::jsonText(title));
        }
    } else if (m_isLevelDic) {
        if (component == 0) {
            for (const QJsonValue& element : m_plistArray) {
                rows.append(displayTitle(firstKey(element)));
            }
        } else {
            const int region = m_pickerView ? m_pickerView->selectedRowInComponent(0) : 0;
            for (const QString& entry : cascadeEntries(qMax(0, region))) {
                rows.append(displayTitle(entry));
            }
        }
    } else {
        for (const QJsonValue& title : m_plistArray) {
            rows.append(core::jsonText(title));
        }
    }
    return rows;
}

void ZHPickView::wheelTurned(int row, int component) {
    if (m_isLevelString) {
        m_resultString = core::jsonText(m_plistArray.at(row));
    } else if (m_isLevelArray) {
        m_resultString = selectedTitles(m_pickerView);
    } else if (m_isLevelDic) {
        if (component == 0) {
            m_state = firstKey(m_plistArray.at(row));
            m_pickerView->reloadComponent(1, rowsForWheel(1));
            m_pickerView->selectRow(0, 1, true);
            m_city = cascadeEntries(row).value(0);
        } else {
            const QStringList entries = cascadeEntries(m_pickerView->selectedRowInComponent(0));
            if (row >= 0 && row < entries.size()) {
                m_city = entries.at(row);
            }
        }
    }
}

void ZHPickView::doneTapped() {
    if (m_datePicker) {
        m_resultString = m_datePicker->date().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    } else if (m_plistArray.isEmpty()) {
        m_resultString = QString();
    } else if (m_isLevelString) {
        const int row = m_pickerView->selectedRowInComponent(0);
        m_resultString = row < 0 ? QString() : core::jsonText(m_plistArray.at(row));
    } else if (m_isLevelArray) {
        m_resultString = selectedTitles(m_pickerView);
    } else if (m_isLevelDic) {
        const int region = m_pickerView->selectedRowInComponent(0);
        const QStringList entries = cascadeEntries(region);
        const int chosen = m_pickerView->selectedRowInComponent(1);
        m_state = firstKey(m_plistArray.at(qMax(0, region)));
        m_city = entries.value(qMax(0, chosen));
        m_resultString = m_state + kSeparator + m_city;
    }
    if (ZHPickViewDelegate* target = delegate()) {
        target->toobarDonBtnHaveClick(this, m_resultString);
    }
}

// The window gives a pop-up the focus; the sheet hands it to its first wheel.
void ZHPickView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    platform::PickerWheel* wheels = m_datePicker ? m_datePicker->wheel() : m_pickerView;
    QWidget* first = wheels ? wheels->componentView(0) : nullptr;
    (first ? first : static_cast<QWidget*>(m_doneButton))->setFocus(event->reason());
}

void ZHPickView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            (m_cancelButton->hasFocus() ? m_cancelButton : m_doneButton)->click();
            return;
        case Qt::Key_Escape:
            m_cancelButton->click();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void ZHPickView::setDelegate(ZHPickViewDelegate* delegate) {
    m_delegate = delegate;
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateGuard = object;
    m_delegateIsObject = object != nullptr;
}

ZHPickViewDelegate* ZHPickView::delegate() const {
    if (!m_delegate || (m_delegateIsObject && !m_delegateGuard)) {
        return nullptr;
    }
    return m_delegate;
}

void ZHPickView::show() {
    platform::Window* window = platform::Window::keyWindow();
    placeSheet();
    const QRect target = geometry();
    window->addOverlay(this, platform::OverlayKind::Sheet);
    const int screenHeight = window->height();
    move(target.x(), screenHeight);
    platform::Animation::run(kAnimationMs, this, [this, target, screenHeight](qreal progress) {
        if (!m_removing) {  // a removal takes over the motion
            move(target.x(), int(screenHeight + (target.y() - screenHeight) * progress));
        }
    });
}

void ZHPickView::remove() {
    if (m_removing) {
        return;
    }
    m_removing = true;
    QPointer<ZHPickView> self(this);
    if (ZHPickViewDelegate* target = delegate()) {
        target->toobarBackBtnHaveClick();
    }
    if (!self) {
        return;
    }
    auto* window = qobject_cast<platform::Window*>(parentWidget());
    if (!window) {
        deleteLater();
        return;
    }
    const int from = y();
    const int to = window->height();
    platform::Animation::run(
        kAnimationMs, this,
        [this, from, to](qreal progress) { move(x(), int(from + (to - from) * progress)); },
        [this] { takeOffWindow(this); });
}

void ZHPickView::setPickViewColer(const QColor& color) {
    if (m_pickerView) {
        m_pickerView->setBackgroundColor(color);
    }
}

void ZHPickView::setToolbarTitles(const QString& cancel, const QString& done,
                                  const QColor& colour) {
    const QString css = QStringLiteral("QToolButton { color: %1; border: none; padding: 0 8px; }")
                            .arg(colour.isValid() ? colour.name() : QStringLiteral("black"));
    for (auto [button, title] :
         {std::pair{m_cancelButton, cancel}, std::pair{m_doneButton, done}}) {
        button->setText(title);
        button->setAccessibleName(title.trimmed());
        button->setStyleSheet(css);
    }
}

void ZHPickView::setTintColor(const QColor& color) {
    // The bar's tint; both item titles stay black.
    m_toolbar->setProperty("tintColor", color);
}

}  // namespace ui
