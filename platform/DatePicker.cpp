/*
 * Shows a date, a time or both on the columns of one PickerWheel. m_date holds the value:
 * syncWheels turns it into rows, and userTurned turns a chosen row back into a date, clamps it and
 * syncs again. columns() decides what each wheel index means in the current mode, so code
 * addressing a wheel goes through it. A new mode or limit calls rebuild, because the columns or
 * their row counts may change.
 */
#include "platform/DatePicker.h"

#include "platform/Clock.h"
#include "platform/PickerWheel.h"

namespace platform {

namespace {
QStringList numbered(int from, int to, const QString& pattern, int width) {
    QStringList rows;
    for (int n = from; n <= to; ++n) {
        // Pads with zeros up to width: 5 becomes "05" at width 2 and stays "5" at width 1.
        rows.append(pattern.arg(n, width, 10, QLatin1Char('0')));
    }
    return rows;
}
}  // namespace

// The starting date comes from Clock, so it follows virtual time when that is on.
DatePicker::DatePicker(Mode mode, QWidget* parent)
    : QWidget(parent), m_mode(mode), m_date(Clock::now()), m_wheel(new PickerWheel(this)) {
    m_wheel->setObjectName(QStringLiteral("wheel"));
    m_wheel->setBackgroundColor(Qt::white);
    connect(m_wheel, &PickerWheel::didSelectRow, this, &DatePicker::userTurned);
    rebuild();
    resize(sizeHint());
}

QSize DatePicker::sizeHint() const {
    return m_wheel->sizeHint();
}

void DatePicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_wheel->setGeometry(rect());
}

QList<DatePicker::Column> DatePicker::columns() const {
    switch (m_mode) {
        case Mode::Date:
            return {Year, Month, Day};
        case Mode::Time:
            return {Hour, Minute};
        case Mode::DateAndTime:
            break;
    }
    return {Year, Month, Day, Hour, Minute};
}

int DatePicker::firstYear() const {
    // Year rows count from this value, so syncWheels and userTurned must both use it to convert
    // between row and year.
    return m_min.isValid() ? qBound(FirstYear, m_min.date().year(), LastYear) : FirstYear;
}

int DatePicker::lastYear() const {
    const int last = m_max.isValid() ? qBound(FirstYear, m_max.date().year(), LastYear) : LastYear;
    // Never below the first year, so the year column has at least one row.
    return qMax(firstYear(), last);
}

QDateTime DatePicker::clamped(const QDateTime& date) const {
    // An invalid date falls back to the current one, which is then held to the limits as well.
    QDateTime result = date.isValid() ? date : m_date;
    if (m_min.isValid() && result < m_min) {
        result = m_min;
    }
    if (m_max.isValid() && result > m_max) {
        result = m_max;
    }
    // The wheels cannot show years outside their range.
    const QDate d = result.date();
    if (d.year() < FirstYear || d.year() > LastYear) {
        const int year = qBound(FirstYear, d.year(), LastYear);
        // The day is cut to the month's length in the new year: 29 February becomes the 28th if
        // that year is not a leap year.
        result.setDate(
            QDate(year, d.month(), qMin(d.day(), QDate(year, d.month(), 1).daysInMonth())));
    }
    return result;
}

void DatePicker::setDatePickerMode(Mode mode) {
    m_mode = mode;
    rebuild();
}

void DatePicker::setDate(const QDateTime& date, bool animated) {
    Q_UNUSED(animated);
    // Moves the wheels without emitting dateChanged here; the signal is emitted from userTurned.
    m_date = clamped(date);
    syncWheels();
}

void DatePicker::setMinimumDate(const QDateTime& date) {
    m_min = date;
    // The limit set last wins: a minimum of 10 June against a maximum of 5 June moves the maximum
    // to 10 June. An invalid date removes the limit.
    if (m_min.isValid() && m_max.isValid() && m_max < m_min) {
        m_max = m_min;
    }
    m_date = clamped(m_date);
    rebuild();
}

void DatePicker::setMaximumDate(const QDateTime& date) {
    m_max = date;
    // The mirror case: a maximum earlier than the minimum pulls the minimum down to it.
    if (m_min.isValid() && m_max.isValid() && m_max < m_min) {
        m_min = m_max;
    }
    // Clamped before rebuild, which takes the number of day rows from the month of m_date.
    m_date = clamped(m_date);
    rebuild();
}

void DatePicker::rebuild() {
    QList<QStringList> components;
    const QList<Column> cols = columns();
    for (Column c : cols) {
        switch (c) {
            case Year:
                components.append(numbered(firstYear(), lastYear(), tr("%1年"), 4));
                break;
            case Month:
                components.append(numbered(1, 12, tr("%1月"), 1));
                break;
            case Day:
                components.append(numbered(1, m_date.date().daysInMonth(), tr("%1日"), 1));
                break;
            case Hour:
                components.append(numbered(0, 23, QStringLiteral("%1"), 2));
                break;
            case Minute:
                components.append(numbered(0, 59, QStringLiteral("%1"), 2));
                break;
        }
    }
    m_wheel->setComponents(components);
    static const char* const names[] = {"年", "月", "日", "时", "分"};
    for (int i = 0; i < cols.size(); ++i) {
        // names is indexed by the Column value, not the wheel position: in Time mode wheel 0 is
        // Hour and gets the hour's name.
        m_wheel->setComponentAccessibleName(i, QString::fromUtf8(names[cols.at(i)]));
    }
    syncWheels();
}

void DatePicker::syncWheels() {
    const QList<Column> cols = columns();
    const QDate d = m_date.date();
    const QTime t = m_date.time();
    for (int i = 0; i < cols.size(); ++i) {
        switch (cols.at(i)) {
            case Year:
                m_wheel->selectRow(d.year() - firstYear(), i);
                break;
            case Month:
                m_wheel->selectRow(d.month() - 1, i);
                break;
            case Day:
                // Reloaded only when the month's length differs, and before the selection: going
                // from February to 31 March, row 30 must exist before it can be selected.
                if (m_wheel->numberOfRowsInComponent(i) != d.daysInMonth()) {
                    m_wheel->reloadComponent(i, numbered(1, d.daysInMonth(), tr("%1日"), 1));
                }
                m_wheel->selectRow(d.day() - 1, i);
                break;
            case Hour:
                m_wheel->selectRow(t.hour(), i);
                break;
            case Minute:
                m_wheel->selectRow(t.minute(), i);
                break;
        }
    }
}

void DatePicker::userTurned(int row, int component) {
    const QList<Column> cols = columns();
    if (component < 0 || component >= cols.size()) {
        return;
    }
    // Starts from the current value, so parts without a wheel are kept, such as the date in Time
    // mode.
    int year = m_date.date().year();
    int month = m_date.date().month();
    int day = m_date.date().day();
    int hour = m_date.time().hour();
    int minute = m_date.time().minute();
    switch (cols.at(component)) {
        case Year:
            // Row 0 is the first year: if that is 2020, row 3 means 2023.
            year = firstYear() + row;
            break;
        case Month:
            month = row + 1;
            break;
        case Day:
            day = row + 1;
            break;
        case Hour:
            hour = row;
            break;
        case Minute:
            minute = row;
            break;
    }
    // 31 January turned to February lands on its last day.
    day = qMin(day, QDate(year, month, 1).daysInMonth());
    QDateTime next = m_date;
    next.setDate(QDate(year, month, day));
    // Seconds and milliseconds have no wheel and are carried over, so turning back to the same
    // minute gives an equal value.
    next.setTime(QTime(hour, minute, m_date.time().second(), m_date.time().msec()));
    next = clamped(next);
    // Compared after clamping, so a turn past a limit that ends on the old date emits nothing.
    const bool changed = next != m_date;
    m_date = next;
    // Also puts a wheel turned past a limit back on the limit.
    syncWheels();
    if (changed) {
        // Comes last, so a listener finds the date and the wheels already in step.
        Q_EMIT dateChanged(m_date);
    }
}

}  // namespace platform
