/*
 * Creates the map kit's one shared instance on first use.
 */
#include "kits/location/MapKit.h"

namespace kits::location {

MapKit& MapKit::shared() {
    static MapKit kit;
    return kit;
}

}  // namespace kits::location
