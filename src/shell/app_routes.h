#pragma once

#include "shell/route.h"

class Registry;

// The application's named routes, in their listing order.
namespace AppRoutes {
RouteTable pages();
// Dialogs and sheets that are handed a controller, by their screen.
RouteTable overlays();
} // namespace AppRoutes

// The root binding, run once when the frame starts: the controllers shared across tabs.
namespace AppBindings {
void dependencies(Registry &registry);
}
