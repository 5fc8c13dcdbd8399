#pragma once

class Registry;

// "/splash": the one SplashController of the run, made here and kept for good.
namespace SplashBinding {
void dependencies(Registry &registry);
}
