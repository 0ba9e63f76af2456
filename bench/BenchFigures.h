#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <functional>
#include <utility>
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

// How long work took, in milliseconds.
inline double msOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Rounds of two sides, interleaved, the order swapping each round: their medians.
inline std::pair<double, double> interleaved(int rounds, const std::function<double()>& first,
                                             const std::function<double()>& second) {
    std::vector<double> a, b;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            a.push_back(first());
            b.push_back(second());
        } else {
            b.push_back(second());
            a.push_back(first());
        }
    }
    return {median(a), median(b)};
}

}  // namespace bench
