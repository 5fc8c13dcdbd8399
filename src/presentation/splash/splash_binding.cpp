#include "presentation/splash/splash_binding.h"

#include "presentation/splash/splash_controller.h"
#include "shell/registry.h"

#include <QPointer>
#include <QTimer>

void SplashBinding::dependencies(Registry &registry) {
    // A second run of the binding keeps the first controller; the new one is dropped unused.
    // Every entry of the route checks again: that is how a switch of library, the way back from
    // the offline library or a reload start over.
    if (!registry.isRegistered<SplashController>())
        registry.putPermanent(new SplashController);
    QPointer<Controller> controller = registry.find(&SplashController::staticMetaObject);
    if (!controller)
        return;
    // The check starts once the route is on the stack: the binding runs before the navigator
    // has put "/splash" there, and a check that ended at once would navigate under it.
    QTimer::singleShot(0, controller, [controller] {
        if (controller)
            controller->onInit();
    });
}
