#include "auth_binding.h"

#include "auth_library_controller.h"
#include "auth_user_controller.h"
#include "registry.h"

void AuthBinding::dependencies(Registry &registry) {
    registry.lazyPut<AuthLibraryController>();
    // One instance serves the member sign-in and the registration above it.
    registry.lazyPut<AuthUserController>();
}
