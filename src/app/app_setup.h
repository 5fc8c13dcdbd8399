#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QQmlEngine;

// What the executable and the screenshot tool do alike before the first frame.
namespace AppSetup {

// Application name (it names the user's data, config and cache folders) and embedded fonts.
void initApplication();
// The embedded Roboto families; returns how many font files were registered.
int loadFonts();
// URL of the window QML.
QUrl mainQml();
// Makes the statically linked QML module known to an engine.
void prepareEngine(QQmlEngine &engine);

} // namespace AppSetup
