/*
 * Gives QML one shared AboutApp, parented to the application, that supplies the version text, a
 * numbered feature list, the last update date and links to the privacy policy and terms. The
 * update date comes from the session's start-up validation. The links are built from the
 * configured website host. create hands QML that same instance.
 */
#include "presentation/about_app/about_app.h"

#include "config/app_info.h"
#include "config/settings.h"
#include "session/session.h"
#include "shared/launch_url.h"
#include "shell/registry.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QUrl>

using namespace Qt::StringLiterals;

AboutApp *AboutApp::instance() {
    // Made on the first call and reused after that; its parent is whatever core application exists
    // at that moment.
    static AboutApp *a = new AboutApp(QCoreApplication::instance());
    return a;
}

AboutApp *AboutApp::create(QQmlEngine *, QJSEngine *) {
    auto *a = instance();
    // CppOwnership keeps the QML engine from deleting the shared instance when it collects its
    // wrapper.
    QQmlEngine::setObjectOwnership(a, QQmlEngine::CppOwnership);
    return a;
}

QString AboutApp::versionText() {
    return AppInfo::shortVersion();
}

QStringList AboutApp::features() {
    static const QStringList items{
        u"Tampilan aplikasi mengikuti identitas dan warna sekolah"_s,
        u"Pinjam buku secara gratis atau sewa dengan harga terjangkau"_s,
        u"Ribuan buku dari berbagai kategori"_s,
        u"Tandai halaman dan cari isi buku dengan mudah"_s,
        u"Dasbor khusus untuk pustakawan"_s,
    };
    QStringList numbered;
    numbered.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        numbered.append(QString::number(i + 1) + u".  "_s + items[i]);
    return numbered;
}

QString AboutApp::updateDateOf(const std::optional<api::auth::AuthValidate> &validation) {
    if (!validation || !validation->version || !validation->version->iOS)
        return u"-"_s;
    const std::optional<QString> &updatedAt = validation->version->iOS->updatedAt;
    // A blank or whitespace-only date also reads as "-"; any other date is returned as stored,
    // untrimmed.
    return updatedAt && !updatedAt->trimmed().isEmpty() ? *updatedAt : u"-"_s;
}

QString AboutApp::updateDate() {
    // Nothing was received before the start-up check answered (or in a test).
    return updateDateOf(Registry::instance()->session()->validation());
}

QString AboutApp::websiteUrl(const QString &path) {
    QString host = Settings::instance()->websiteHost().trimmed();
    while (host.endsWith(u'/'))
        host.chop(1);
    if (host.contains(u"://"_s))
        return host + path;
    const QString name = QUrl(u"http://"_s + host).host();
    const bool local = name == u"localhost"_s || name == u"127.0.0.1"_s || name == u"::1"_s;
    return (local ? u"http://"_s : u"https://"_s) + host + path;
}

bool AboutApp::openPrivacyPolicy() {
    return Links::launchUrl(websiteUrl(kPrivacyPath));
}

bool AboutApp::openTerms() {
    return Links::launchUrl(websiteUrl(kTermsPath));
}
