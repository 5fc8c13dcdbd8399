#include "presentation/collection/collection_controller.h"

#include "api/api_client.h"
#include "api/api_path.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/index/index_controller.h"
#include "presentation/profile/profile_controller.h"
#include "presentation/read/reader_peers.h"
#include "reader/book_files.h"
#include "shared/download_watch.h"
#include "shared/snackbar.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "shell/routes.h"
#include "sql/books/buku_sqlite.h"
#include "sql/sql_helper.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSet>

using namespace Qt::StringLiterals;
using api::koleksi::Payload;

namespace {
Q_LOGGING_CATEGORY(lcCollection, "toravi.collection")
} // namespace

CollectionController *CollectionController::s_peerOwner = nullptr;

CollectionController::CollectionController(Navigator *navigator, Registry *registry,
                                           QObject *parent)
    : Controller(navigator, parent)
    , m_registry(registry ? registry : Registry::instance())
    , m_collections(new CollectionListModel(this))
    , m_clock([] { return QDateTime::currentDateTime(); }) {
    m_debounce.setSingleShot(true);
    connect(&m_debounce, &QTimer::timeout, this, &CollectionController::runSearch);
    m_clockTick.setInterval(kClockTickMs);
    connect(&m_clockTick, &QTimer::timeout, m_collections, &CollectionListModel::refreshTimes);
    m_clockTick.start();

    m_collections->setPageHandler([this](const QList<Payload> &entries) { onPage(entries); });
    connect(m_collections, &PagedListModel::failed, this, &CollectionController::onListFailed);
    connect(m_collections, &PagedListModel::loadingChanged, this,
            &CollectionController::showPlaceholdersChanged);

    // The readers ask the one collection of the application to reload after they changed a
    // local row, so that its cards show the new furthest page.
    ReaderPeers &peers = ReaderPeers::application();
    QPointer<CollectionController> self(this);
    s_peerOwner = this;
    peers.reloadCollection = [self]() -> QCoro::Task<> {
        // The rows stay while the fresh ones come: the member did not ask for a new list.
        if (self)
            co_await self->loadCollections(self->typeOfFilter(), true);
    };
    peers.profileMemberId = [self]() -> std::optional<QString> {
        if (!self || !self->m_profile || !self->m_profile->profile())
            return std::nullopt;
        return self->m_profile->profile()->id;
    };
}

CollectionController::~CollectionController() {
    // The readers' hooks point at this instance; they go with it, unless a newer instance has
    // taken them over.
    if (s_peerOwner != this)
        return;
    ReaderPeers &peers = ReaderPeers::application();
    peers.reloadCollection = nullptr;
    peers.profileMemberId = nullptr;
    s_peerOwner = nullptr;
}

void CollectionController::onInit() {
    resolvePeers();
    start(loadCollections(typeOfFilter()));
}

void CollectionController::onClose() {
    m_debounce.stop();
    m_clockTick.stop();
}

void CollectionController::resolvePeers() {
    if (!m_registry)
        return;
    if (!m_profile && m_registry->isRegistered<ProfileController>())
        setProfile(m_registry->find<ProfileController>());
    if (!m_index && !m_perpustakaanId && m_registry->isRegistered<IndexController>()) {
        m_index = m_registry->find<IndexController>();
        if (m_index)
            connect(m_index, &IndexController::perpustakaanChanged, this,
                    &CollectionController::followLibrary);
    }
}

void CollectionController::followLibrary() {
    // The list already shown belongs to this library: nothing to do.
    if (perpustakaanId().isEmpty() || perpustakaanId() == m_followedLibrary)
        return;
    start(loadCollections(typeOfFilter()));
}

QString CollectionController::perpustakaanId() const {
    if (m_perpustakaanId)
        return *m_perpustakaanId;
    if (!m_index)
        return {};
    if (const auto &library = m_index->perpustakaan(); library && library->id)
        return *library->id;
    return m_index->storedPerpustakaanId();
}

void CollectionController::setPerpustakaanId(const QString &id) {
    m_perpustakaanId = id;
}

void CollectionController::setProfile(ProfileController *profile) {
    if (m_profile == profile)
        return;
    if (m_profile)
        disconnect(m_profile, nullptr, this, nullptr);
    m_profile = profile;
    if (m_profile)
        connect(m_profile, &ProfileController::profileChanged, this,
                &CollectionController::tokenTextChanged);
    emit tokenTextChanged();
}

void CollectionController::setClock(Clock clock) {
    m_clock = clock;
    m_collections->setClock(std::move(clock));
}

QString CollectionController::typeOfFilter() const {
    return m_filter == kAllTypes ? QString() : m_filter;
}

QStringList CollectionController::filters() {
    return {kAllTypes, u"Pinjam"_s, u"Sewa"_s, u"Beli"_s};
}

bool CollectionController::showPlaceholders() const {
    return m_collections->isLoading() || !m_localRows;
}

QString CollectionController::tokenText() const {
    return u"Sisa Token Anda "_s + IndexController::balanceOf(m_profile);
}

QCoro::Task<QString> CollectionController::memberId() const {
    if (m_profile && m_profile->profile()) {
        if (const auto &id = m_profile->profile()->id; id && !id->isEmpty())
            co_return *id;
    }
    // The profile may not have arrived yet; the id stored at sign-in is the same member's.
    const auto stored = co_await SharedPreferencesManager::readPref<QString>(PrefKey::idUser);
    co_return stored.value_or(QString());
}

// Loading ----------------------------------------------------------------------------------

QCoro::Task<bool> CollectionController::loadCollections(QString type, bool keepRows) {
    QPointer<CollectionController> self(this);
    resolvePeers();
    if (m_cacheFolder.isEmpty())
        m_cacheFolder = BookFiles::cacheFolder();
    m_memberId = co_await memberId();
    if (!self)
        co_return false;
    const QString library = perpustakaanId();
    if (library.isEmpty()) {
        // The library comes with the home screen's start-up; its arrival loads the list.
        m_collections->clear();
        co_return false;
    }
    m_followedLibrary = library;
    m_searching = false;
    // A search the member typed stays: a reload shows the same search afresh.
    m_collections->setQuery(library, type, m_searchText);
    const bool ok = co_await m_collections->fetchFirstPage(keepRows);
    co_return ok &&self;
}

void CollectionController::loadMore(qreal offset, qreal maxOffset) {
    m_collections->loadMoreAtEnd(offset, maxOffset);
}

QCoro::Task<bool> CollectionController::loadNextPage() {
    co_return co_await m_collections->fetchNextPage();
}

void CollectionController::onChangeFilter(const QString &type) {
    if (!filters().contains(type))
        return;
    if (type != m_filter) {
        m_filter = type;
        emit filterChanged();
    }
    start(loadCollections(typeOfFilter()));
}

void CollectionController::search(const QString &text) {
    if (text != m_searchText) {
        m_searchText = text;
        emit searchTextChanged();
    }
    m_debounce.stop();
    m_debounce.start(text.isEmpty() ? 0 : kSearchDelayMs);
}

void CollectionController::runSearch() {
    if (perpustakaanId().isEmpty())
        return;
    m_followedLibrary = perpustakaanId();
    m_searching = true;
    m_collections->setQuery(perpustakaanId(), typeOfFilter(), m_searchText);
    // A newer search drops the older one's request.
    m_collections->reload();
}

void CollectionController::onSearch() {
    m_isSearchOpen = !m_isSearchOpen;
    emit isSearchOpenChanged();
}

void CollectionController::onListFailed(const QString &title, const QString &message, int,
                                        bool firstPage) {
    // Further pages and searches fail quietly; the list stays as it was.
    if (!firstPage || m_searching)
        return;
    Snackbar::instance()->failure(message, title);
}

void CollectionController::openEntry(int row) {
    const QVariantMap argument = m_collections->sheetArgument(row);
    if (argument.isEmpty() || !navigator())
        return;
    QVariantMap withToken = argument;
    withToken.insert(u"tokenText"_s, tokenText());
    navigator()->openSheet(Routes::collectionReadSheet, withToken);
}

void CollectionController::read(const QVariantMap &sheetArgument) {
    if (!navigator())
        return;
    if (navigator()->currentName() == Routes::collectionReadSheet)
        navigator()->back();
    navigator()->push(Routes::readCollection,
                      QVariantMap{{u"bukuId"_s, sheetArgument.value(u"bukuId"_s)},
                                  {u"asset"_s, sheetArgument.value(u"copyId"_s).toString()},
                                  {u"type"_s, u"collection"_s}});
}

// Synchronisation -------------------------------------------------------------------------

void CollectionController::onPage(const QList<Payload> &entries) {
    // The rows are written before the page shows, so that its cards show their reading state;
    // the covers follow in the background.
    auto jobs = writeRows(entries, m_memberId);
    if (!jobs) {
        emit synchronized(false);
        return;
    }
    start([](QPointer<CollectionController> self, QList<CoverJob> jobs) -> QCoro::Task<> {
        QCoro::Task<> covers = self->downloadCovers(std::move(jobs));
        co_await std::move(covers);
        if (self)
            emit self->synchronized(true);
    }(this, std::move(jobs).value()));
}

QCoro::Task<bool> CollectionController::synchronizeData(QList<Payload> entries) {
    QPointer<CollectionController> self(this);
    if (m_cacheFolder.isEmpty())
        m_cacheFolder = BookFiles::cacheFolder();
    const QString member = co_await memberId();
    if (!self)
        co_return false;
    auto jobs = writeRows(entries, member);
    if (!jobs) {
        emit synchronized(false);
        co_return false;
    }
    QCoro::Task<> covers = downloadCovers(std::move(jobs).value());
    co_await std::move(covers);
    if (self)
        emit self->synchronized(true);
    co_return bool(self);
}

DbResult<QList<CollectionController::CoverJob>>
CollectionController::writeRows(const QList<Payload> &entries, const QString &memberId) {
    auto existing = getBukuSQLite(memberId);
    if (!existing) {
        qCWarning(lcCollection) << "The collection cannot be synchronised:" << existing.error();
        // The cards show without a reading state rather than stay placeholders.
        if (!m_localRows)
            setLocalRows({});
        return existing.failure();
    }
    QSet<QString> known;
    for (const ModelBukuSql &row : existing.value())
        known.insert(row.idBuku);

    QList<CoverJob> jobs;
    const QDateTime now = m_clock();
    auto written = sqlHelper().transaction([&]() -> DbResult<void> {
        for (const Payload &entry : entries) {
            // An entry without its copy names no book: it is shown but has nothing to keep.
            const QString id =
                entry.bukuAnggota ? entry.bukuAnggota->id.value_or(QString()) : QString();
            if (id.isEmpty())
                continue;
            const SqlDateTime expired(entry.waktuHabis && entry.waktuHabis->isValid()
                                          ? *entry.waktuHabis
                                          : now.addSecs(kDefaultAccessSeconds));
            const QString tipe = entry.tipe.value_or(QString());
            if (known.contains(id)) {
                auto updated = updateBukuSQLite(
                    id, memberId,
                    {{BukuColumn::expired, expired.toText()}, {BukuColumn::tipe, tipe}});
                if (!updated)
                    return updated.failure();
                continue;
            }
            const api::koleksi::BukuAnggota &copy = *entry.bukuAnggota;
            // An id that cannot name a file in the cache folder gets its row but no cover.
            const QString cover =
                BookFiles::isSafeId(id) ? m_cacheFolder + u"/"_s + id + u".png"_s : QString();
            ModelBukuSql row;
            row.idBuku = id;
            row.idUser = memberId;
            row.lastPageSeen = 1;
            row.totalPages = copy.jumlahHalaman.value_or(1);
            row.expired = expired;
            row.status = ReadingStatus::belumDibaca;
            if (!cover.isEmpty())
                row.assetSampulPath = cover;
            row.judul = copy.judul.value_or(u"-"_s);
            row.penulis = copy.penulis.value_or(u"-"_s);
            row.tipe = tipe;
            auto inserted = insertBukuSQLite(row);
            if (!inserted)
                return inserted.failure();
            known.insert(id);
            const QString asset = copy.assetSampulId.value_or(QString());
            if (!cover.isEmpty() && !asset.isEmpty())
                jobs.append({asset, cover});
        }
        return {};
    });
    if (!written) {
        qCWarning(lcCollection) << "The collection could not be synchronised:" << written.error();
        if (!m_localRows)
            setLocalRows({});
        return written.failure();
    }
    if (auto rows = getBukuSQLite(memberId))
        setLocalRows(std::move(rows).value());
    return jobs;
}

QCoro::Task<> CollectionController::downloadCovers(QList<CoverJob> jobs) {
    QPointer<CollectionController> self(this);
    if (!jobs.isEmpty())
        QDir().mkpath(m_cacheFolder);
    for (const CoverJob &job : jobs) {
        APIParam<NoRecord> param;
        param.path = APIPath::publicAsset(job.assetId);
        // A cover that does not come is no loss: the cards load covers from the service. One
        // that trickles or has no end is given up, so the covers after it still come.
        const DownloadWatch watch(CoverBounds::standard());
        param.onReceiveProgress = watch.progress();
        // A named task: g++ 12 may destroy a temporary of a co_await expression twice.
        QCoro::Task<APIResponse<NoRecord>> download =
            APIClient::instance()->download(std::move(param), job.path, watch.token());
        const auto response = co_await std::move(download);
        if (!self)
            co_return;
        if (response.error.index() != 0)
            qCInfo(lcCollection) << "A cover could not be downloaded, status"
                                 << response.statusCode.value_or(0);
    }
}

void CollectionController::setLocalRows(QList<ModelBukuSql> rows) {
    const bool had = m_localRows.has_value();
    m_collections->setLocalRows(rows);
    m_localRows = std::move(rows);
    if (!had)
        emit showPlaceholdersChanged();
}
