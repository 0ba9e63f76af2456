#pragma once

#include <QRandomGenerator>
#include <QStringView>

namespace sandbox {

// A random stream of its own for each name and number under one seed: what is drawn for one
// request or message stays the same whatever was drawn for others before it, and in whatever
// order they came.
QRandomGenerator randomStream(quint64 seed, QStringView name, quint64 n = 0);

}  // namespace sandbox
