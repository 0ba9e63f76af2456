#pragma once

#include <QFile>
#include <QString>
#include <algorithm>
#include <vector>

// What every benchmark reports with its figures.
namespace bench {

// The median of a run's samples; 0 for none.
inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The machine's load over 1, 5 and 15 minutes, printed beside the figures it colours.
inline QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(' ', 0, 2)
                                          : QStringLiteral("?");
}

}  // namespace bench
