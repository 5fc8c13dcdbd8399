#include "app/app_setup.h"
#include "app/editable_text_access.h"
#include "app/enter_presses_buttons.h"
#include "app/startup_log.h"
#include "config/version.h"
#include "shared/vector_images.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QQmlEngine>

void AppSetup::initApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("velanto-toravi"));
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationVersion(QStringLiteral(TORAVI_VERSION_NAME));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("VELANTO TORAVI"));
    // The installed launcher entry and icon carry this name; Wayland desktops match the window
    // to them by it. X11 ones get the picture from the window itself.
    QGuiApplication::setDesktopFileName(QStringLiteral("id.velanto.toravi"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/logo/velanto-toravi-logo.png")));
    loadFonts();
    QFont base(QStringLiteral("Roboto"));
    base.setPixelSize(14);
    QGuiApplication::setFont(base);
}

int AppSetup::loadFonts() {
    int loaded = 0;
    QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")});
    while (it.hasNext()) {
        if (QFontDatabase::addApplicationFont(it.next()) >= 0)
            ++loaded;
        else
            qCWarning(lcStartup) << "Font could not be loaded:" << it.filePath();
    }
    return loaded;
}

QUrl AppSetup::mainQml() {
    return QUrl(QStringLiteral("qrc:/Toravi/shell/Main.qml"));
}

void AppSetup::prepareEngine(QQmlEngine &engine) {
    EnterPressesButtons::install();
    EditableTextAccess::install();
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The engine owns the provider; the parsed pictures it draws are shared by every engine.
    engine.addImageProvider(QString::fromLatin1(VectorImages::kProviderId),
                            new VectorImages::Provider);
}
