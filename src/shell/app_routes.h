#pragma once

#include "route.h"

class Registry;

// The application's named routes, in their listing order.
namespace AppRoutes {
RouteTable pages();
}

// The root binding, run once when the frame starts: the controllers shared across tabs.
namespace AppBindings {
void dependencies(Registry &registry);
}
