#pragma once

class APIInterceptor;

// Joins the server layer to the screens: when the server ends the sign-in, the route stack is
// cleared to library sign-in. Called once at start-up, after the route table is set.
namespace ApiShell {
// Connects the interceptor (the application's client's by default) to Navigator::instance().
void connectNavigator(APIInterceptor *interceptor = nullptr);
} // namespace ApiShell
