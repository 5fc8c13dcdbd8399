#include "../unit/reader/outlined_pdf.h"
#include "api/api_path.h"
#include "app/app_setup.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/auth/auth_library_controller.h"
#include "presentation/book/book_controller.h"
#include "presentation/books/books_controller.h"
#include "presentation/books/category_controller.h"
#include "presentation/books/recommendation_controller.h"
#include "presentation/books/search_page_controller.h"
#include "presentation/change_password/change_password_controller.h"
#include "presentation/profile/profile_controller.h"
#include "presentation/reader/read_controller.h"
#include "presentation/token/token_controller.h"
#include "script_server.h"
#include "shared/cover_cache.h"
#include "shared/record_argument.h"
#include "shell/app_routes.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "solid_png.h"
#include "temp_preferences.h"

#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(ToraviPlugin)

namespace {

// A navigator of the controller's own, so that what a screen opens stays in the test.
Navigator *ownNavigator() {
    auto *registry = new Registry;
    auto *navigator = new Navigator(registry, registry);
    // Dialogs and sheets are routes of the application's overlay table.
    navigator->setOverlays(AppRoutes::overlays());
    return navigator;
}

FormStatus statusOf(int state, bool isError, const QString &error) {
    return {ButtonState::Value(state), isError, error};
}

} // namespace

// The library sign-in controller behind the screen under test: the real one, with a way to put
// its form into a given state, and a record of what the screen asked of it. Every operation goes
// on to the real one.
class AuthLibraryControllerUnderTest : public AuthLibraryController {
    Q_OBJECT
    Q_PROPERTY(int submits READ submits NOTIFY asked)
    Q_PROPERTY(int registerInfos READ registerInfos NOTIFY asked)
    Q_PROPERTY(QStringList edits READ edits NOTIFY asked)
    Q_PROPERTY(QStringList routes READ routes NOTIFY asked)

public:
    explicit AuthLibraryControllerUnderTest(QObject *parent = nullptr)
        : AuthLibraryController(ownNavigator(), parent) {}
    ~AuthLibraryControllerUnderTest() override { delete navigator()->parent(); }

    Q_INVOKABLE void force(int state, bool isError = false, const QString &error = {}) {
        setStatus(statusOf(state, isError, error));
    }
    // The code a member signed in with earlier, read as the route's first lookup reads it.
    Q_INVOKABLE void storeKodeAndLoad(const QString &kode) {
        QCoro::waitFor(SharedPreferencesManager::writePref(PrefKey::kodePerpustakaan, kode));
        QCoro::waitFor(loadStoredKode());
    }

    Q_INVOKABLE void onKodeChanged(const QString &text) {
        m_edits << text;
        emit asked();
        AuthLibraryController::onKodeChanged(text);
    }
    Q_INVOKABLE void onSubmit() {
        ++m_submits;
        emit asked();
        AuthLibraryController::onSubmit();
    }
    Q_INVOKABLE void showRegisterInfo() {
        ++m_registerInfos;
        AuthLibraryController::showRegisterInfo();
        emit asked();
    }

    [[nodiscard]] int submits() const { return m_submits; }
    [[nodiscard]] int registerInfos() const { return m_registerInfos; }
    [[nodiscard]] QStringList edits() const { return m_edits; }
    [[nodiscard]] QStringList routes() const { return navigator()->names(); }

signals:
    void asked();

private:
    int m_submits = 0;
    int m_registerInfos = 0;
    QStringList m_edits;
};

// The change of password behind its screen, with a way to put the form into a given state.
class ChangePasswordControllerUnderTest : public ChangePasswordController {
    Q_OBJECT

public:
    explicit ChangePasswordControllerUnderTest(QObject *parent = nullptr)
        : ChangePasswordController(ownNavigator(), parent) {}
    ~ChangePasswordControllerUnderTest() override { delete navigator()->parent(); }

    Q_INVOKABLE void force(int state, bool isError = false, const QString &error = {}) {
        setStatus(statusOf(state, isError, error));
    }
};

// Makes the book list controllers behind the list screens, each with a navigator of its own that
// knows the application's routes, and puts their lists into the states the screens show.
class BookListProbe : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QObject *make(const QString &kind, const QVariant &argument = {}) {
        Navigator *navigator = ownNavigator();
        navigator->setRoutes(AppRoutes::pages());
        navigator->setOverlays(AppRoutes::overlays());
        // Its own registry (and session) holds no library: nothing reaches for the application's.
        // The screen is handed one, as a list waits for its library before it asks for books.
        BookListScreen *screen = nullptr;
        if (kind == u"books")
            screen = new BooksController(navigator);
        else if (kind == u"category")
            screen = new CategoryController(navigator);
        else if (kind == u"recommendation")
            screen = new RecommendationController(navigator);
        else
            screen = new SearchPageController(navigator);
        navigator->parent()->setParent(screen);
        screen->setParent(this);
        screen->setArgument(argument);
        api::perpustakaan::Perpustakaan library;
        library.id = QStringLiteral("lib-qml");
        screen->setLibrary(library);
        return screen;
    }
    // A list of `count` books ("Buku 1", ...); 0 is the empty list.
    Q_INVOKABLE void show(QObject *screen, int count) {
        QList<api::buku_perpustakaan::Payload> entries;
        for (int i = 1; i <= count; ++i) {
            api::buku_perpustakaan::Payload e;
            e.id = QStringLiteral("bp-%1").arg(i);
            api::buku::ListBuku buku;
            buku.judul = QStringLiteral("Buku %1").arg(i);
            e.buku = buku;
            e.isVisible = true;
            entries.append(e);
        }
        qobject_cast<BookListScreen *>(screen)->books()->showEntries(entries);
    }
    // The categories of the all-books screen's sheet ("Kategori 1", ...).
    Q_INVOKABLE void showCategories(QObject *screen, int count) {
        QList<api::katalog_perpus::KatalogBukuPerpustakaan> list;
        for (int i = 1; i <= count; ++i) {
            api::katalog_perpus::KatalogBukuPerpustakaan k;
            k.id = QStringLiteral("k%1").arg(i);
            k.nama = QStringLiteral("Kategori %1").arg(i);
            k.urutanDitampilkan = i;
            list.append(k);
        }
        qobject_cast<BooksController *>(screen)->categories()->setCategories(list);
    }
    Q_INVOKABLE QStringList routes(QObject *screen) const {
        return qobject_cast<Controller *>(screen)->findChild<Navigator *>()->names();
    }
};

// Fixture files the screens under test may write beside (the reader keeps a text index next to
// its PDF): copies in a folder of the test run, so the source tree stays as checked out.
class Fixtures : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kancilPdf READ kancilPdf CONSTANT)
    // Four pages with a two-level outline: "Bab 1" (page 2) holding "Bagian 1.1" (page 3), then
    // "Bab 2" (page 4).
    Q_PROPERTY(QString outlinedPdf READ outlinedPdf CONSTANT)

public:
    [[nodiscard]] QString kancilPdf() const { return copyOf(QStringLiteral("pdf/kancil-3.pdf")); }
    [[nodiscard]] QString outlinedPdf() const {
        const QString path = m_dir.filePath(QStringLiteral("outlined.pdf"));
        if (!QFile::exists(path) &&
            !writeOutlinedPdf(path, 4, {{"Bab 1", 1, {{"Bagian 1.1", 2}}}, {"Bab 2", 3}}))
            qFatal("cannot write the outlined fixture");
        return path;
    }

private:
    QString copyOf(const QString &name) const {
        const QString source = qEnvironmentVariable("TORAVI_FIXTURES") + u'/' + name;
        const QString target = m_dir.filePath(QFileInfo(name).fileName());
        if (!QFile::exists(target) && !QFile::copy(source, target))
            qFatal("cannot copy the fixture %s", qPrintable(source));
        return target;
    }
    QTemporaryDir m_dir;
};

// A service whose every text is what a test hands it (markup, a picture pointing back at the
// service), the real controllers of a few screens reading from it, and a record of the pictures
// asked of it: a screen that took a server text for rich text would fetch the picture named in
// it, and its path would show in `fetched`.
class HostileWorld : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString url READ url CONSTANT)

public:
    explicit HostileWorld(QObject *parent = nullptr)
        : QObject(parent)
        , m_navigator(ownNavigator()) {
        m_navigator->parent()->setParent(this);
        m_server.setFallback([](const ScriptServer::Request &r) {
            if (r.path.startsWith("/fetched/"))
                return ScriptServer::Reply::text(200, solidPng(Qt::red, QSize(4, 4)), "image/png");
            return ScriptServer::Reply::json(404, {{"message", "not scripted"}});
        });
    }

    [[nodiscard]] QString url() const { return m_server.url(); }

    // "<img src=...>" naming a picture of this service under /fetched/.
    Q_INVOKABLE QString picture(const QString &name) const {
        return QStringLiteral("<img src=\"%1/fetched/%2.png\">").arg(url(), name);
    }
    // The paths of the pictures asked for so far.
    Q_INVOKABLE QStringList fetched() const {
        QStringList paths;
        for (const auto &r : m_server.requests())
            if (r.path.startsWith("/fetched/"))
                paths << QString::fromUtf8(r.path);
        return paths;
    }

    // Every text of the profile, the voucher places, the library book and the book record is
    // `text` from now on; the application's requests go here until leave().
    Q_INVOKABLE void serve(const QString &text) {
        const std::string t = text.toStdString();
        const auto result = [](const nlohmann::ordered_json &r) {
            return ScriptServer::Reply::json(200, {{"result", r}});
        };
        m_server.on("/auth/profile",
                    result({{"id", "u-1"},
                            {"nama", t},
                            {"token", t},
                            {"perpustakaan", {{"id", "lib-1"}, {"nama", t}, {"noTelepon", t}}}}));
        m_server.on(
            "/list-get-voucher",
            result({{"listGetVoucher",
                     nlohmann::ordered_json::array(
                         {{{"id", "v1"}, {"judul", t}, {"link", "https://x.example/v"}}})}}));
        m_server.on("/buku-perpustakaan/bp-1", result(entry(t)));
        m_server.on("/koleksi/check/b-1",
                    ScriptServer::Reply::json(404, {{"message", "Buku tidak ada di koleksi"}}));
        m_server.on("/buku/b-1", result({{"id", "b-1"},
                                         {"judul", t},
                                         {"penulis", t},
                                         {"jumlahHalaman", 12},
                                         {"assetBukuId", "pdf-1"}}));
        APIPath::setBaseUrl(url());
    }
    Q_INVOKABLE void leave() { APIPath::setBaseUrl({}); }

    // A picture of width x height pixels in the cover cache under `id`, as if the service had
    // sent it.
    Q_INVOKABLE bool keepPicture(const QString &id, int width, int height) {
        QFile file(CoverCache::instance()->pathOf(id));
        return file.open(QIODevice::WriteOnly) &&
               file.write(solidPng(Qt::blue, QSize(width, height))) > 0;
    }

    // The screens' controllers share one navigator and so one session, as in the application:
    // the profile one screen fetched is the one the others read.
    Q_INVOKABLE QObject *profileController() {
        auto *c = new ProfileController(m_navigator, this);
        c->onInit();
        return c;
    }
    Q_INVOKABLE QObject *bookController(QObject *) {
        auto *c = new BookController(m_navigator, this);
        c->setRouteArgument(RecordArgument::toMap(entry("-")));
        c->onInit();
        return c;
    }
    Q_INVOKABLE QObject *readController() {
        auto *c = new ReadController(m_navigator, nullptr, this);
        c->setCacheFolder(m_cache.path());
        c->setRouteArgument(QVariantMap{{QStringLiteral("asset"), QStringLiteral("b-1")},
                                        {QStringLiteral("type"), QStringLiteral("read")}});
        c->onInit();
        return c;
    }
    Q_INVOKABLE QObject *tokenController(QObject *) {
        auto *c = new TokenController(m_navigator, this);
        c->onInit();
        return c;
    }

private:
    static nlohmann::ordered_json entry(const std::string &t) {
        return {{"id", "bp-1"},
                {"bukuId", "b-1"},
                {"isVisible", true},
                {"jumlahSiapPinjam", 3},
                {"buku",
                 {{"id", "b-1"},
                  {"judul", t},
                  {"penulis", t},
                  {"sinopsis", t},
                  {"jumlahHalaman", 12},
                  {"tahunTerbit", "2021"},
                  {"isbn", t},
                  {"namaPenerbitReal", t},
                  {"hargaSewa", 1500},
                  {"penerbit", {{"id", "p1"}, {"nama", t}}}}}};
    }

    ScriptServer m_server;
    Navigator *m_navigator;
    QTemporaryDir m_cache;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        AppSetup::initApplication();
        m_prefs = std::make_unique<TempPreferences>();
        // Nothing answers in these tests: without an API root every request ends at once as a
        // connection error.
        APIPath::setBaseUrl({});
        // The application's navigator knows its dialogs and sheets, as the application's does.
        Navigator::instance()->setOverlays(AppRoutes::overlays());
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        AppSetup::prepareEngine(*engine);
        qmlRegisterType<AuthLibraryControllerUnderTest>("ToraviTest", 1, 0,
                                                        "AuthLibraryControllerUnderTest");
        qmlRegisterType<ChangePasswordControllerUnderTest>("ToraviTest", 1, 0,
                                                           "ChangePasswordControllerUnderTest");
        qmlRegisterSingletonType<BookListProbe>(
            "ToraviTest", 1, 0, "BookListProbe",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return new BookListProbe; });
        qmlRegisterSingletonType<HostileWorld>(
            "ToraviTest", 1, 0, "HostileWorld",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return new HostileWorld; });
        qmlRegisterSingletonType<Fixtures>(
            "ToraviTest", 1, 0, "Fixtures",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return new Fixtures; });
    }

private:
    std::unique_ptr<TempPreferences> m_prefs;
};

QUICK_TEST_MAIN_WITH_SETUP(toravi_qml, Setup)

#include "main.moc"
