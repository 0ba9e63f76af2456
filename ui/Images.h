#pragma once

#include "platform/ImageNamed.h"

namespace ui {

// Screens load application images with ui::imageNamed("name") (":/images/<name>.png").
using platform::imageNamed;

}  // namespace ui
