#include "presentation/auth/auth_binding.h"

#include "presentation/auth/auth_library_controller.h"
#include "presentation/auth/auth_user_controller.h"
#include "shell/registry.h"

void AuthBinding::dependencies(Registry &registry) {
    registry.lazyPut<AuthLibraryController>();
    // One instance serves the member sign-in and the registration above it.
    registry.lazyPut<AuthUserController>();
}
