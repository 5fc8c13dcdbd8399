#pragma once

class Registry;

// The sign-in routes ("/auth-library", "/auth-user", "/auth-register"): each runs its own copy.
namespace AuthBinding {
void dependencies(Registry &registry);
}
