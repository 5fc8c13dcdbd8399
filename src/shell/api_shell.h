#pragma once

class APIInterceptor;
class Navigator;
class Settings;

// Joins the server layer to the rest of the application, which the server layer does not know.
namespace ApiShell {

// Hands the API root of the settings to the data layer, now and whenever the settings change.
void connectSettings(Settings *settings);

// When the server ends the sign-in, the route stack is cleared to library sign-in; the
// interceptor asks the navigator which page is on top (a sign-in screen keeps the failure as
// the form's error). Without arguments: the application's client and navigator.
void connectNavigator(APIInterceptor *interceptor = nullptr, Navigator *navigator = nullptr);

} // namespace ApiShell
