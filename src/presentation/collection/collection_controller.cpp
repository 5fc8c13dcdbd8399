#include "presentation/collection/collection_controller.h"

#include "api/api_client.h"
#include "api/api_path.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "reader/book_files.h"
#include "session/session.h"
#include "shared/snackbar.h"
#include "shell/navigator.h"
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

CollectionController::CollectionController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent)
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

    Session *s = session();
    // Whoever wrote a local row (a reader, the book screen, a synchronisation), the cards show
    // it without asking the service again.
    connect(s->localBooks(), &LocalBooks::changed, this, &CollectionController::showLocalRows);
    connect(s, &Session::libraryChanged, this, &CollectionController::followLibrary);
    connect(s, &Session::profileChanged, this, &CollectionController::tokenTextChanged);
    // The collection changed on the service: a list already shown loads again, keeping its rows
    // while the fresh ones come.
    connect(s, &Session::collectionChanged, this, [this] {
        if (m_started)
            start(loadCollections(typeOfFilter(), true));
    });
    // Rows another screen wrote before this tab was first shown are there at once.
    showLocalRows();
}

CollectionController::~CollectionController() = default;

void CollectionController::onInit() {
    start(loadCollections(typeOfFilter()));
}

void CollectionController::onClose() {
    m_debounce.stop();
    m_clockTick.stop();
}

void CollectionController::followLibrary() {
    // The list already shown belongs to this library: nothing to do.
    if (!m_started || perpustakaanId().isEmpty() || perpustakaanId() == m_followedLibrary)
        return;
    start(loadCollections(typeOfFilter()));
}

QString CollectionController::perpustakaanId() const {
    return session()->libraryId();
}

const std::optional<QList<ModelBukuSql>> &CollectionController::localRows() const {
    return session()->localBooks()->rows();
}

void CollectionController::showLocalRows() {
    const auto &rows = localRows();
    if (!rows)
        return;
    m_collections->setLocalRows(*rows);
    // The placeholders stay until the list's own first load has written its rows.
    if (!m_started || m_rowsRead)
        return;
    m_rowsRead = true;
    emit showPlaceholdersChanged();
}

void CollectionController::setClock(Clock clock) {
    m_clock = clock;
    m_collections->setClock(std::move(clock));
}

QString CollectionController::typeOfFilter() const {
    return typeOf(m_filter);
}

QStringList CollectionController::filterLabels() {
    return {u"Semua Koleksi"_s, u"Pinjam"_s, u"Sewa"_s, u"Beli"_s};
}

QString CollectionController::typeOf(TypeFilter filter) {
    switch (filter) {
    case TypeFilter::Borrowed:
        return u"Pinjam"_s;
    case TypeFilter::Rented:
        return u"Sewa"_s;
    case TypeFilter::Bought:
        return u"Beli"_s;
    case TypeFilter::All:
        break;
    }
    return {};
}

bool CollectionController::showPlaceholders() const {
    return m_collections->isLoading() || !m_rowsRead;
}

QString CollectionController::tokenText() const {
    return u"Sisa Token Anda "_s + session()->balanceText();
}

// Loading ----------------------------------------------------------------------------------

QCoro::Task<bool> CollectionController::loadCollections(QString type, bool keepRows) {
    m_started = true;
    const QString member = co_await guard(session()->memberId());
    session()->localBooks()->setMemberId(member);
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
    co_return co_await guard(m_collections->fetchFirstPage(keepRows));
}

void CollectionController::loadMore(qreal offset, qreal maxOffset) {
    m_collections->loadMoreAtEnd(offset, maxOffset);
}

QCoro::Task<bool> CollectionController::loadNextPage() {
    co_return co_await m_collections->fetchNextPage();
}

void CollectionController::onChangeFilter(TypeFilter filter) {
    if (int(filter) < 0 || int(filter) >= filterLabels().size())
        return;
    if (filter != m_filter) {
        m_filter = filter;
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
    // A search the member can no longer see must not keep books out of the list.
    if (!m_isSearchOpen && !m_searchText.isEmpty())
        search(QString());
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
    auto jobs = writeRows(entries, session()->localBooks()->memberId());
    if (!jobs) {
        emit synchronized(false);
        return;
    }
    start([](QPointer<CollectionController> self, QList<LocalBooks::CoverJob> jobs,
             QString folder) -> QCoro::Task<> {
        QCoro::Task<> covers = LocalBooks::downloadCovers(std::move(jobs), std::move(folder));
        co_await std::move(covers);
        if (self)
            emit self->synchronized(true);
    }(this, std::move(jobs).value(), session()->cacheFolder()));
}

QCoro::Task<bool> CollectionController::synchronizeData(QList<Payload> entries) {
    const QString member = co_await guard(session()->memberId());
    auto jobs = writeRows(entries, member);
    if (!jobs) {
        emit synchronized(false);
        co_return false;
    }
    QCoro::Task<> covers =
        LocalBooks::downloadCovers(std::move(jobs).value(), session()->cacheFolder());
    co_await guard(std::move(covers));
    emit synchronized(true);
    co_return true;
}

DbResult<QList<LocalBooks::CoverJob>> CollectionController::writeRows(const QList<Payload> &entries,
                                                                      const QString &memberId) {
    LocalBooks *books = session()->localBooks();
    books->setMemberId(memberId);
    auto jobs = books->synchronize(entries, session()->cacheFolder(), m_clock());
    if (!jobs) {
        qCWarning(lcCollection) << "The collection could not be synchronised:" << jobs.error();
        // The cards show without a reading state rather than stay placeholders.
        if (!m_rowsRead) {
            m_rowsRead = true;
            emit showPlaceholdersChanged();
        }
    }
    return jobs;
}
