#pragma once

#include <QDateTime>
#include <QWidget>

namespace platform {

class PickerWheel;

// Wheels for a date (year, month, day) or a date and a 24-hour time (hour 00-23, minute).
// The date stays within the minimum and maximum: a date set or turned outside them is moved to
// the nearest limit. A user's turn emits dateChanged; changes made in code do not.
class DatePicker : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Date, Time, DateAndTime };
    static constexpr int FirstYear = 1900;
    static constexpr int LastYear = 2100;

    explicit DatePicker(Mode mode = Mode::DateAndTime, QWidget* parent = nullptr);

    Mode datePickerMode() const { return m_mode; }
    void setDatePickerMode(Mode mode);

    // Starts at the application clock's now.
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date, bool animated = false);

    // An invalid QDateTime removes the limit.
    QDateTime minimumDate() const { return m_min; }
    void setMinimumDate(const QDateTime& date);
    QDateTime maximumDate() const { return m_max; }
    void setMaximumDate(const QDateTime& date);

    PickerWheel* wheel() const { return m_wheel; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void dateChanged(const QDateTime& date);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum Column { Year, Month, Day, Hour, Minute };
    QList<Column> columns() const;
    int firstYear() const;
    int lastYear() const;
    QDateTime clamped(const QDateTime& date) const;
    void rebuild();
    void syncWheels();
    void userTurned(int row, int component);

    Mode m_mode;
    QDateTime m_date;
    QDateTime m_min;
    QDateTime m_max;
    PickerWheel* m_wheel;
};

}  // namespace platform
