#include "presentation/splash/splash_binding.h"

#include "presentation/splash/splash_controller.h"
#include "shell/registry.h"

#include <QPointer>
#include <QTimer>

void SplashBinding::dependencies(Registry &registry) {
    // A second run of the binding keeps the first controller; the new one is dropped unused.
    QPointer<SplashController> controller = new SplashController;
    registry.putPermanent(controller.data());
    if (!controller)
        return;
    // The check starts once the route is on the stack: the binding runs before the navigator
    // has put "/splash" there, and a check that ended at once would navigate under it.
    QTimer::singleShot(0, controller, [controller] {
        if (controller)
            controller->onInit();
    });
}
