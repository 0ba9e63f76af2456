/*
 * Lays out the valuation form as a table of nine fixed rows and keeps what the user picks or types
 * in its own controls. The constructor makes the controls first, then the cells that hold them,
 * and only then connects the table, which asks for those cells by section and row. Tapping a pick
 * row opens one picker sheet; its answer comes back through toobarDonBtnHaveClick, which tells the
 * pickers apart by pointer and writes the matching label and code. The city list is requested at
 * construction and feeds both the city and the district picker. Editing a field slides the whole
 * form up, and ending the edit slides it back.
 */
#include "valuation/noneRoomCerView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

#include "core/Global.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"
#include "ui/Form.h"
#include "ui/PickerSheetHost.h"
#include "ui/Theme.h"
#include "ui/ZHPickView.h"
#include "valuation/RemarksTextView.h"

namespace valuation {

// These strings are shown on the picker, written to qualityLabel and sent unchanged as "nature",
// so changing one changes what the service receives.
const QStringList noneRoomCerView::kNatures{
    QStringLiteral("商品房"), QStringLiteral("房改房"), QStringLiteral("经济适用房"),
    QStringLiteral("按经济适用房管理"), QStringLiteral("其他")};
// Sent unchanged as "purpose" from planLabel, in the same way as the natures.
const QStringList noneRoomCerView::kPurposes{QStringLiteral("住宅"),     QStringLiteral("公寓"),
                                             QStringLiteral("别墅"),     QStringLiteral("办公"),
                                             QStringLiteral("商住两用"), QStringLiteral("商业"),
                                             QStringLiteral("其他")};

namespace {

// One more than kControlHeight: the control fills y 0 to 49 and the separator line takes y 50.
constexpr int kRowHeight = 51;
// Holds the title (50), the text box (110, starting at y 50) and 20 of space beneath it.
constexpr int kRemarksRowHeight = 180;
constexpr int kHeaderHeight = 10;
constexpr int kFooterHeight = 1;
constexpr int kControlHeight = 50;
// Lifts are target y positions for the whole form, so a negative value moves it up; the lower the
// row, the larger the lift.
constexpr int kAddressLift = -56;
constexpr int kCommunityLift = -90;
constexpr int kRemarksLift = -240;
// Sections of 3, 4 and 2 rows. The tables in titleFor and controlFor must have the same shape, and
// cellForRowAtIndexPath sums these counts to find a cell in m_rows.
constexpr int kRowsPerSection[] = {3, 4, 2};

// QColor::name() gives the "#rrggbb" form that the style sheets below need.
QString secondaryText() {
    return ui::theme::hex(ui::theme::kSecondaryText).name();
}

// A pick row's value starts as kChoose, and the controller's checkForm compares the text with that
// same constant to see that nothing was picked. Plain text format makes any markup in a service's
// city name show as typed characters.
QLabel* valueLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(noneRoomCerView::kChoose, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ui::theme::font(15));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(secondaryText()));
    return label;
}

// Builds a one-line input that can end its edit in two ways: the return key clears the focus, and
// the accessory bar's done signal reaches resignKeyboard.
platform::TextField* formField(QWidget* parent, const QString& name, const QString& placeholder,
                               int limit, platform::KeyboardAccessoryBar* bar) {
    auto* field = new platform::TextField(parent);
    field->setObjectName(name);
    field->setPlaceholder(placeholder);
    field->setLengthLimit(limit);
    field->setFont(ui::theme::font(15));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFrame(false);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { color: %1; background: transparent; }").arg(secondaryText()));
    field->setInputAccessoryView(bar);
    // The return key ends editing.
    QObject::connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
    return field;
}

// A fixed unit beside an input. It is a separate label, so the field's text, and with it the value
// sent, holds only what the user typed.
QLabel* unitLabel(QWidget* parent, const QString& text, int x, int width) {
    auto* label = new QLabel(text, parent);
    label->setFont(ui::theme::font(15));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(x, 0, width, kControlHeight);
    return label;
}

}  // namespace

noneRoomCerView::noneRoomCerView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("noneRoomCerView"));
    const int w = platform::Device::screenSize().width();
    m_tableView = new platform::TableView(this, platform::TableView::Style::Grouped);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(ui::theme::hex(ui::theme::kBackground));
    m_host = new ui::PickerSheetHost(this);
    m_bar = new platform::KeyboardAccessoryBar(this);
    connect(m_bar, &platform::KeyboardAccessoryBar::donePressed, this,
            &noneRoomCerView::resignKeyboard);

    // All nine controls must exist before setUpSubview runs, because controlFor hands them out to
    // be moved into their cells. The form is only their first parent.
    cityLabel = valueLabel(this, QStringLiteral("cityLabel"));
    countyLabel = valueLabel(this, QStringLiteral("countyLabel"));
    qualityLabel = valueLabel(this, QStringLiteral("qualityLabel"));
    planLabel = valueLabel(this, QStringLiteral("planLabel"));
    detailAddressTextField = formField(this, QStringLiteral("detailAddressTextField"),
                                       QStringLiteral("请输入精确到门牌号"), kAddressLimit, m_bar);
    floorageTextField = formField(this, QStringLiteral("floorageTextField"),
                                  QStringLiteral("请输入"), kAreaLimit, m_bar);
    // Square metres, with a fraction where the certificate gives one ("120.5").
    floorageTextField->setKeyboardType(platform::TextField::KeyboardType::DecimalPad);
    floorNumberTextField = formField(this, QStringLiteral("floorNumberTextField"),
                                     QStringLiteral("请输入"), kFloorLimit, m_bar);
    communityNameTextField = formField(this, QStringLiteral("communityNameTextField"),
                                       QStringLiteral("请输入"), kCommunityLimit, m_bar);
    noteTextView = new RemarksTextView(this);
    noteTextView->setObjectName(QStringLiteral("noteTextView"));
    m_bar->attach(noteTextView);

    // Keyboard avoidance: the form moves up while a low field edits, and back after.
    for (platform::TextField* field :
         {detailAddressTextField, floorageTextField, floorNumberTextField}) {
        // Moving from one field to another ends one edit and begins the next, so each field needs
        // both handlers: the end returns the form to 0, the beginning sets the lift for the new
        // field.
        connect(field, &platform::TextField::editingDidBegin, this,
                [this] { slideTo(kAddressLift); });
        connect(field, &platform::TextField::editingDidEnd, this, [this] { slideTo(0); });
    }
    connect(communityNameTextField, &platform::TextField::editingDidBegin, this,
            [this] { slideTo(kCommunityLift); });
    connect(communityNameTextField, &platform::TextField::editingDidEnd, this,
            [this] { slideTo(0); });
    connect(noteTextView, &platform::TextView::editingDidBegin, this, [this] {
        const QRect currentRect = m_tableView->rectForRowAtIndexPath(platform::IndexPath(2, 1));
        // The fixed parts add up to 400. With a row top at 440 on a screen 667 high, room is 667 -
        // 440 - 400 = -173 and the form lifts; on a screen 900 high it is 60 and the form stays
        // where it is.
        const int room =
            platform::Device::screenSize().height() - currentRect.y() - 44 - 261 - 45 - 50;
        if (room <= 0) {
            slideTo(kRemarksLift);
        }
    });
    connect(noteTextView, &platform::TextView::editingDidEnd, this, [this] { slideTo(0); });

    // The cells must be in m_rows before the table gets its data source, since
    // cellForRowAtIndexPath takes them from there.
    setUpSubview();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // A starting size only; the controller's layout() sets the real geometry.
    resize(w, 400);
    // Comes last, so the form is complete whenever the answer arrives and citiesLoaded is emitted.
    requestCityData();
}

// The table is a child widget, so it outlives this destructor body and is deleted later by the
// QWidget base. Clearing both pointers keeps it from calling back into a form whose own part is
// already gone.
noneRoomCerView::~noneRoomCerView() {
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

// Builds the nine cells once, in section and row order. That order is a contract with
// cellForRowAtIndexPath, which works out a position in m_rows from it.
void noneRoomCerView::setUpSubview() {
    const int w = platform::Device::screenSize().width();
    const QPixmap line = platform::imageNamed(QStringLiteral("qx_app_line_down"));
    for (int section = 0; section < 3; ++section) {
        for (int row = 0; row < kRowsPerSection[section]; ++row) {
            // The identifier, such as "row1.2", must match the one built in cellForRowAtIndexPath,
            // or a kept cell would not be found for reuse.
            auto* cell =
                new platform::TableViewCell(QStringLiteral("row%1.%2").arg(section).arg(row), this);
            cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
            cell->setBackgroundColor(Qt::white);
            // Stays hidden until the table asks for the row; cellForRowAtIndexPath shows it.
            cell->hide();
            QWidget* content = cell->contentView();
            auto* title = new QLabel(titleFor(section, row), content);
            title->setObjectName(QStringLiteral("title"));
            title->setFont(ui::theme::font(15));
            QWidget* control = controlFor(section, row);
            control->setParent(content);
            // Only the inputs are paired with their title here. The four value labels are not
            // typed into: their rows are tapped to open a picker.
            if (!qobject_cast<QLabel*>(control)) {
                ui::form::captionField(title, control);
            }
            const bool remarks = section == 2 && row == 1;
            if (remarks) {
                title->setGeometry(15, 0, 100, kControlHeight);
                control->setGeometry(15, 50, w - 30, 110);
            } else {
                title->setGeometry(15, 0, 120, kControlHeight);
                cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
            }
            // Whatever their left edge, the controls end at w - 33. For w = 375 the address runs
            // from 90 to 342, the area field from 90 to 292 with its unit from 292 to 342, and the
            // floor field from 90 to 322 with its unit from 322 to 342.
            if (control == detailAddressTextField) {
                control->setGeometry(90, 0, w - 123, kControlHeight);
            } else if (control == floorageTextField) {
                control->setGeometry(90, 0, w - 173, kControlHeight);
                unitLabel(content, QStringLiteral("平方米"), 90 + w - 173, 50);
            } else if (control == floorNumberTextField) {
                control->setGeometry(90, 0, w - 143, kControlHeight);
                unitLabel(content, QStringLiteral("层"), 90 + w - 143, 20);
            } else if (control == communityNameTextField) {
                control->setGeometry(125, 0, w - 158, kControlHeight);
            } else if (!remarks) {
                control->setGeometry(75, 0, w - 108, kControlHeight);
            }
            // Every row but the last of its section gets a line.
            const bool separated = (section == 0 && row < 2) || (section == 1 && row < 3) ||
                                   (section == 2 && row == 0);
            if (separated) {
                auto* separator = new QLabel(content);
                separator->setObjectName(QStringLiteral("line"));
                separator->setPixmap(line);
                separator->setScaledContents(true);
                separator->setGeometry(15, 50, w - 15, 1);
            }
            m_rows.append(cell);
        }
    }
}

// A row past the end of a section gives an empty string, but the section indexes a plain array and
// must be 0 to 2.
QString noneRoomCerView::titleFor(int section, int row) const {
    static const QStringList titles[] = {
        {QStringLiteral("城市"), QStringLiteral("县区"), QStringLiteral("详细地址")},
        {QStringLiteral("建筑面积"), QStringLiteral("房产性质"), QStringLiteral("规划用途"),
         QStringLiteral("所在楼层")},
        {QStringLiteral("小区名称(选填)"), QStringLiteral("备注(选填)")}};
    return titles[section].value(row);
}

// The lists are rebuilt on each call, not static as in titleFor, because the controls belong to
// one form instance. The section must be 0 to 2; a row past the end gives null.
QWidget* noneRoomCerView::controlFor(int section, int row) const {
    const QList<QWidget*> controls[] = {
        {cityLabel, countyLabel, detailAddressTextField},
        {floorageTextField, qualityLabel, planLabel, floorNumberTextField},
        {communityNameTextField, noteTextView}};
    return controls[section].value(row);
}

void noneRoomCerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_tableView->setGeometry(rect());
}

bool noneRoomCerView::isPick() const {
    return m_host->isOpen();
}

// Fetches the cities for the pickers. Both outcomes set m_hasCities and emit citiesLoaded, so a
// listener hears of a failed fetch too, with the cached list in place of the fresh one.
void noneRoomCerView::requestCityData() {
    core::Global::getData(
        kCitiesPath, {}, this,
        [this](const QJsonValue& data) {
            m_provinceArray = provinceModel::listFromJson(
                data.toObject().value(QStringLiteral("list")).toArray());
            // Kept for the failure branch, which reads this cache when a later fetch does not
            // succeed.
            provinceModel::storeCache(m_provinceArray);
            m_hasCities = true;
            Q_EMIT citiesLoaded();
        },
        [this](const QString&) {
            // Silently the last list any form fetched; nothing when none was ever stored.
            m_provinceArray = provinceModel::loadCache();
            // Says that loading has finished, not that there are cities: the list may still be
            // empty here.
            m_hasCities = true;
            Q_EMIT citiesLoaded();
        });
}

int noneRoomCerView::numberOfSectionsInTableView(platform::TableView*) {
    return 3;
}

int noneRoomCerView::numberOfRowsInSection(platform::TableView*, int section) {
    return section >= 0 && section < 3 ? kRowsPerSection[section] : 0;
}

platform::TableViewCell* noneRoomCerView::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath) {
    const QString id = QStringLiteral("row%1.%2").arg(indexPath.section).arg(indexPath.row);
    // Each row has its own cell: a row scrolled away comes back with what was typed into it.
    if (platform::TableViewCell* kept = tableView->dequeueReusableCellWithIdentifier(id)) {
        return kept;
    }
    // Counts the rows of the sections before this one. For section 2, row 1 that is 3 + 4 = 7,
    // plus 1 gives 8, the last of the nine cells.
    int index = 0;
    for (int s = 0; s < indexPath.section; ++s) {
        index += kRowsPerSection[s];
    }
    auto* cell = static_cast<platform::TableViewCell*>(m_rows.value(index + indexPath.row));
    cell->show();
    return cell;
}

int noneRoomCerView::heightForRowAtIndexPath(platform::TableView*,
                                             const platform::IndexPath& indexPath) {
    return indexPath.section == 2 && indexPath.row == 1 ? kRemarksRowHeight : kRowHeight;
}

int noneRoomCerView::heightForHeaderInSection(platform::TableView*, int) {
    return kHeaderHeight;
}

int noneRoomCerView::heightForFooterInSection(platform::TableView*, int) {
    return kFooterHeight;
}

// Ends any edit first, so the keyboard and a picker are not up together. Rows with an input or the
// remarks stop there; the four pick rows go on to the sheet.
void noneRoomCerView::didSelectRowAtIndexPath(platform::TableView*,
                                              const platform::IndexPath& indexPath) {
    resignKeyboard();
    const bool picks = (indexPath.section == 0 && indexPath.row < 2) ||
                       (indexPath.section == 1 && (indexPath.row == 1 || indexPath.row == 2));
    if (!picks) {
        return;
    }
    // With a sheet already open, the tap closes it and opens nothing, which keeps to one picker at
    // a time.
    if (m_host->isOpen()) {
        m_host->close();
        return;
    }
    openPicker(indexPath.section, indexPath.row);
}

// Gathers the rows for one picker and remembers it in the member for its kind.
// toobarDonBtnHaveClick later compares against these members to learn which row the answer belongs
// to.
void noneRoomCerView::openPicker(int section, int row) {
    QStringList rows;
    QPointer<ui::ZHPickView>* member = nullptr;
    if (section == 0 && row == 0) {
        for (const provinceModel& city : m_provinceArray) {
            rows.append(city.cityname);
        }
        member = &m_provincePickView;
    } else if (section == 0) {
        // The districts of the chosen city: the last city with that code.
        for (const provinceModel& city : m_provinceArray) {
            // provinceid holds a city's citycode, set by chooseCity or filled in by the controller
            // in edit mode. Looking the city up by code therefore works even when no city was
            // picked on this form.
            if (city.citycode == provinceid) {
                // Stored in a member and not a local, because chooseDistrict searches the same
                // district list once the user has answered.
                m_selectProvinceModel = city;
            }
        }
        for (const cityModel& district : m_selectProvinceModel.citylist) {
            rows.append(district.cityname);
        }
        member = &m_cityPickView;
    } else if (row == 1) {
        rows = kNatures;
        member = &m_qualityPickView;
    } else {
        rows = kPurposes;
        member = &m_planPickView;
    }
    // City, district, nature and use share one kind of picker: a plain list of strings that
    // reports the chosen text and no index. This is why the codes are looked up again by name.
    ui::ZHPickView* picker = ui::ZHPickView::initPickviewWithArray(rows, false);
    picker->setPickViewColer(Qt::white);
    picker->setTintColor(ui::theme::hex(ui::theme::kAccent));
    *member = picker;
    // The member is set before the sheet opens, so an answer can be matched from the start.
    m_host->open(picker, this);
}

// Writes the result to the row whose picker sent it, then closes the sheet, whether or not there
// was a result.
void noneRoomCerView::toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) {
    // An empty wheel gives no result: the row keeps what it showed.
    if (!resultString.isNull()) {
        if (pickView == m_qualityPickView) {
            qualityLabel->setText(resultString);
        } else if (pickView == m_planPickView) {
            planLabel->setText(resultString);
        } else if (pickView == m_provincePickView) {
            chooseCity(resultString);
        } else if (pickView == m_cityPickView) {
            chooseDistrict(resultString);
        }
    }
    m_host->close();
}

void noneRoomCerView::chooseCity(const QString& name) {
    // With two cities of one name the last one's code is taken; the district stays as it was.
    for (const provinceModel& city : m_provinceArray) {
        if (city.cityname == name) {
            provinceid = city.citycode;
        }
    }
    // Only the name is shown; the code found above is what gets sent and what openPicker uses to
    // list the districts.
    cityLabel->setText(name);
}

// Looks only inside m_selectProvinceModel, which openPicker filled when it opened this district
// picker. If two districts share a name, the last one's code is kept.
void noneRoomCerView::chooseDistrict(const QString& name) {
    countyLabel->setText(name);
    for (const cityModel& district : m_selectProvinceModel.citylist) {
        if (district.cityname == name) {
            citycode = district.citycode;
        }
    }
}

void noneRoomCerView::toobarBackBtnHaveClick() {}

void noneRoomCerView::closePick() {
    m_host->close();
}

// Ending the edit also sets off the editingDidEnd handlers connected in the constructor, which
// slide the form back to 0.
void noneRoomCerView::resignKeyboard() {
    ui::form::endEditing(this);
}

void noneRoomCerView::slideTo(int y) {
    ui::form::slideForKeyboard(this, y);
}

// Putting kChoose back in the labels is what makes the picks required again, since checkForm tests
// the label text and not the codes.
void noneRoomCerView::clear() {
    for (QLabel* label : {cityLabel, countyLabel, qualityLabel, planLabel}) {
        label->setText(kChoose);
    }
    for (platform::TextField* field : {detailAddressTextField, floorageTextField,
                                       floorNumberTextField, communityNameTextField}) {
        field->clear();
    }
    noteTextView->clear();
}

}  // namespace valuation
