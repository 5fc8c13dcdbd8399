/*
 * Drives the home screen. A start-up run settles the member's access, reads the stored library
 * code and id, shows the default banners, then starts the library, category and access-list
 * requests and reloads the three book lists, all at once. Each run takes a new number in m_run,
 * and its coroutines compare it before applying an answer, so answers from a run that a newer one
 * replaced are dropped. The library itself is kept by the session; this controller only sets it
 * and forwards its change signal. The open* methods push routes on the navigator.
 */
#include "presentation/home/home_controller.h"

#include "api/hak_akses/hak_akses_data.h"
#include "api/katalog_perpus/katalog_perpus_data.h"
#include "api/perpustakaan/perpustakaan_data.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "session/session.h"
#include "shared/card_text.h"
#include "shared/failure_snack.h"
#include "shared/record_argument.h"
#include "shared/shared_utils.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "theme/app_theme.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::StringLiterals;
using api::buku_perpustakaan::CatalogueQuery;

namespace {

CatalogueQuery pinnedQuery() {
    CatalogueQuery q;
    q.pinnedOnly = true;
    return q;
}

CatalogueQuery promoQuery() {
    CatalogueQuery q;
    q.promoOnly = true;
    return q;
}

} // namespace

HomeController::HomeController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent)
    , m_categories(new CategoryListModel(this))
    , m_recommended(new BookListModel(this))
    , m_all(new BookListModel(this))
    , m_promo(new BookListModel(this))
    , m_switch(new LibrarySwitch(
          this->navigator(), session(), [this](QCoro::Task<bool> task) { start(std::move(task)); },
          this)) {
    // The library is read from and written to the session, so a change there, made by this
    // controller or elsewhere, is what refreshes hasLibrary, libraryName and logoUrl.
    connect(session(), &Session::libraryChanged, this, &HomeController::perpustakaanChanged);
    connect(session(), &Session::profileChanged, this, &HomeController::balanceChanged);
    // The lists report their own failures; a further page of promotions fails silently.
    const auto report = [](const QString &title, const QString &message, int, bool firstPage) {
        if (firstPage)
            Snackbar::instance()->failure(message, title);
    };
    connect(m_all, &PagedListModel::failed, this, report);
    connect(m_promo, &PagedListModel::failed, this, report);
    connect(m_recommended, &PagedListModel::failed, this,
            [this](const QString &title, const QString &message, int, bool firstPage) {
                if (!firstPage)
                    return;
                // "No recommendations" rather than placeholders that would never fill.
                m_recommended->showEntries({});
                Snackbar::instance()->failure(message, title);
            });
    // The promotion list's paging state is exposed as isLoadingMore and promoPage.
    connect(m_promo, &PagedListModel::loadingMoreChanged, this,
            &HomeController::isLoadingMoreChanged);
    connect(m_promo, &PagedListModel::nextPageChanged, this, &HomeController::promoPageChanged);
}

HomeController::~HomeController() = default;

void HomeController::onInit() {
    start(startUp());
}

void HomeController::refreshAll() {
    onInit();
    session()->refreshProfileLater();
}

QCoro::Task<> HomeController::startUp() {
    // The number is taken before the first await. A refresh started while this run is waiting
    // raises m_run, and every later current() check of this run then fails.
    const quint64 run = ++m_run;
    // A newer start-up owns the screen.
    const auto current = [&] { return isCurrentRun(run); };

    // Clearing the session's library hides the screen body until fetchLibrary of this run stores a
    // new one. The three book lists are emptied so that no books from before show in the meantime.
    setPerpustakaan(std::nullopt);
    setLibraryFailed(false);
    setBannerIds({});
    m_recommended->clear();
    m_all->clear();
    m_promo->clear();

    // Which library the member uses is settled with the service before anything is shown.
    auto last = co_await guard(api::hak_akses::getLastAccess());
    if (!current())
        co_return;
    // A failed last-access lookup is reported but does not stop the start-up; the access check and
    // its fallback are then skipped.
    if (!last.data) {
        FailureSnack::show(last);
    } else {
        m_lastAccess = std::move(last.data);
        auto check = co_await guard(
            api::hak_akses::checkAccess(m_lastAccess->perpustakaanId.value_or(QString())));
        if (!current())
            co_return;
        // If the access check for the last-used library fails, the default access right is set
        // instead. Its answer is stored even when it is empty.
        if (check.data) {
            m_checkAccessResult = std::move(check.data);
        } else {
            auto fallback = co_await guard(api::hak_akses::setDefaultAccessRight());
            if (!current())
                co_return;
            m_defaultAccessResult = std::move(fallback.data);
        }
    }

    const std::optional<QString> kode =
        co_await guard(SharedPreferencesManager::readPref<QString>(PrefKey::kodePerpustakaan));
    const std::optional<QString> storedId =
        co_await guard(SharedPreferencesManager::readPref<QString>(PrefKey::idPerpustakaan));
    // Checked once after both reads, so this run is still dropped if a newer run starts between
    // them.
    if (!current())
        co_return;
    // Handed to the session before catalogueId() below reads the session's library id for every
    // catalogue request.
    session()->setStoredLibraryId(storedId.value_or(QString()));

    // The default banners come first on the carousel, so they are in place before the library
    // can add its own.
    auto banners = co_await guard(api::perpustakaan::getBannerDefault());
    if (!current())
        co_return;
    if (!banners.data) {
        FailureSnack::show(banners);
    } else {
        QStringList ids;
        for (const auto &b : std::as_const(banners.data->listBanner))
            if (b.id)
                ids.append(*b.id);
        setBannerIds(ids);
    }

    // Six requests at once; each shows its part when its answer arrives.
    const QString id = catalogueId();
    // The library, access-list and category requests carry the run number. The three book lists
    // are reloaded by their own models and are not tied to it.
    start(fetchAllAccess(run));
    start(fetchLibrary(run, kode.value_or(QString())));
    m_recommended->setCatalogue(id, pinnedQuery());
    m_recommended->reload();
    m_promo->setCatalogue(id, promoQuery());
    m_promo->reload();
    m_all->setCatalogue(id, {});
    m_all->reload();
    start(fetchCategories(run, id));
}

QCoro::Task<> HomeController::fetchAllAccess(quint64 run) {
    auto response = co_await guard(api::hak_akses::getAllAccess());
    if (!isCurrentRun(run))
        co_return;
    if (!response.data) {
        FailureSnack::show(response);
        co_return;
    }
    setAllAccess(std::move(*response.data));
}

QCoro::Task<> HomeController::fetchLibrary(quint64 run, QString kode) {
    auto response = co_await guard(api::perpustakaan::getOnePerpustakaan(kode));
    if (!isCurrentRun(run))
        co_return;
    if (!response.data) {
        setLibraryFailed(true);
        FailureSnack::show(response);
        co_return;
    }
    // Default banners keep their place and library banners are appended only when new: defaults
    // [a, b] and library banners [b, c] give [a, b, c].
    QStringList ids = m_bannerIds;
    for (const auto &b : std::as_const(response.data->banner))
        if (b.id && !ids.contains(*b.id))
            ids.append(*b.id);
    // The colour is read before response.data is moved into the session.
    const QString color = response.data->warnaDasar.value_or(QString());
    setPerpustakaan(std::move(response.data));
    setBannerIds(ids);
    AppTheme::instance()->changePerpusTheme(color);
}

QCoro::Task<> HomeController::fetchCategories(quint64 run, QString perpustakaanId) {
    auto response = co_await guard(api::katalog_perpus::getAllKatalogPerpus(perpustakaanId));
    if (!isCurrentRun(run))
        co_return;
    if (!response.data) {
        FailureSnack::show(response);
        co_return;
    }
    m_categories->setCategories(std::move(response.data->listKatalogBukuPerpustakaan));
}

// maxOffset > 0 skips a list too short to scroll. With maxOffset 800, the next page is requested
// once offset reaches 800 minus kEndTolerance.
void HomeController::loadMorePromo(qreal offset, qreal maxOffset) {
    // Exactly at the end: the view's arithmetic may leave a fraction of a pixel.
    if (maxOffset > 0 && offset >= maxOffset - PagedListModel::kEndTolerance)
        start(fetchMorePromo());
}

QCoro::Task<bool> HomeController::fetchMorePromo() {
    // A scroll event that arrives while a page is loading returns false without sending a request.
    if (m_promo->isLoadingMore())
        co_return false;
    // The catalogue is set again with the session's current library id, so the next page comes
    // from that library.
    m_promo->setCatalogue(catalogueId(), promoQuery());
    co_return co_await m_promo->fetchNextPage();
}

void HomeController::toggleBalance() {
    m_balanceVisible = !m_balanceVisible;
    emit balanceChanged();
}

void HomeController::showCategories() {
    navigator()->openSheet(Routes::homeCategoriesSheet);
}

void HomeController::showLargeBanner(int index) {
    // An index outside the banner list opens nothing. Otherwise the dialog gets every id and
    // starts at the chosen one.
    if (index < 0 || index >= m_bannerIds.size())
        return;
    navigator()->openDialog(Routes::largeBanner,
                            QVariantMap{{u"ids"_s, m_bannerIds}, {u"index"_s, index}});
}

void HomeController::openCategory(const QVariant &category) {
    // When the categories sheet is showing, it is closed first, so the category screen replaces it
    // rather than opening on top of it.
    if (navigator()->currentName() == Routes::homeCategoriesSheet)
        navigator()->back();
    navigator()->push(Routes::category, category);
}

void HomeController::openBook(const QVariant &entry) {
    // An entry handed on through a signal of the screen arrives as a script value; the book
    // screen reads a map.
    navigator()->push(Routes::book, RecordArgument::plain(entry));
}

void HomeController::openSearch() {
    navigator()->push(Routes::search);
}

void HomeController::openToken() {
    navigator()->push(Routes::token);
}

void HomeController::openHighlight() {
    navigator()->push(Routes::highlight);
}

void HomeController::openRecommendations() {
    QVariantList entries;
    // Only the rows loaded so far are passed on, each as its row's argument value.
    for (int row = 0; row < m_recommended->count(); ++row)
        entries.append(m_recommended->argumentAt(row));
    navigator()->push(Routes::recommendation, entries);
}

void HomeController::openAllBooks() {
    navigator()->push(Routes::books);
}

const std::optional<api::perpustakaan::Perpustakaan> &HomeController::perpustakaan() const {
    return session()->library();
}

QString HomeController::libraryName() const {
    // Without a library, or with a library that has no name, the label is a dash.
    return CardText::orDash(hasLibrary() ? perpustakaan()->nama.value_or(QString()) : QString());
}

QUrl HomeController::logoUrl() const {
    return session()->libraryLogoUrl();
}

QString HomeController::balanceText() const {
    // The balance is hidden by default, since m_balanceVisible starts false.
    return m_balanceVisible ? session()->balanceText() : kHiddenBalance;
}

bool HomeController::isLoadingMore() const {
    return m_promo->isLoadingMore();
}

int HomeController::promoPage() const {
    return m_promo->nextPage();
}

void HomeController::setTabIndex(int index) {
    // Only 0 to kTabCount - 1, that is 0 to 3, is accepted. Any other value, or the tab already
    // shown, is ignored and no signal is sent.
    if (index < 0 || index >= kTabCount || index == m_tabIndex)
        return;
    m_tabIndex = index;
    emit tabIndexChanged();
}

QString HomeController::catalogueId() const {
    return session()->libraryId();
}

void HomeController::setPerpustakaan(std::optional<api::perpustakaan::Perpustakaan> value) {
    session()->setLibrary(std::move(value));
}

void HomeController::setLibraryFailed(bool failed) {
    if (m_libraryFailed == failed)
        return;
    m_libraryFailed = failed;
    emit libraryFailedChanged();
}

void HomeController::setBannerIds(QStringList ids) {
    // Equal lists emit nothing, so a run that finds the same banners does not notify the carousel.
    if (m_bannerIds == ids)
        return;
    m_bannerIds = std::move(ids);
    emit bannerIdsChanged();
}

void HomeController::setAllAccess(api::hak_akses::ModelAllAccess access) {
    m_allAccess = std::move(access);
    // The switch is given the copy just stored, not the moved-from argument.
    m_switch->setAccess(*m_allAccess);
}
