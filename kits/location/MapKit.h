#pragma once

#include <QString>

namespace kits::location {

// The map kit: only its API key is set. GUI thread only.
class MapKit {
public:
    static MapKit& shared();
    void setApiKey(const QString& apiKey) { apiKey_ = apiKey; }
    QString apiKey() const { return apiKey_; }
    void reset() { apiKey_.clear(); }  // tests

private:
    MapKit() = default;
    QString apiKey_;
};

}  // namespace kits::location
