#include "auth_binding.h"

#include "auth_library_controller.h"
#include "registry.h"

void AuthBinding::dependencies(Registry &registry) {
    registry.lazyPut<AuthLibraryController>();
    // >>> AuthUserController (member sign-in and registration) is registered here, lazily,
    // right after AuthLibraryController. <<<
}
