/*
 * Drives the book screen. load first reads the catalogue entry from the route argument and fills
 * the wishlist item from it. It then fetches the same entry again and asks whether the member
 * already holds the book. Every display property derives from the fetched record and notifies on
 * bukuPerpustakaanChanged. The read options go through a fixed order: chooseOption enables the
 * submit button, submitOption starts submit, and submit pauses, borrows or rents, and leads to
 * acquired after a success. acquired updates the session, opens the reader and checks the
 * collection again. Balance text follows the session's profile.
 */
#include "presentation/book/book_controller.h"

#include "session/session.h"

#include "api/buku_perpustakaan/buku_perpustakaan_data.h"
#include "api/koleksi/koleksi_data.h"
#include "api/transaksi/transaksi_data.h"
#include "api/wishlist/wishlist_model.h"
#include "shared/card_text.h"
#include "shared/failure_snack.h"
#include "shared/record_argument.h"
#include "shared/snackbar.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;
using api::buku_perpustakaan::BukuPerpustakaan;
using api::buku_perpustakaan::Payload;

namespace {

QString orDash(const std::optional<QString> &text) {
    return CardText::orDash(text.value_or(QString()));
}

// Prints the number in decimal, for example 320 gives "320"; no number gives "-".
QString orDash(const std::optional<qint64> &number) {
    return number ? QString::number(*number) : u"-"_s;
}

// A value the service may send as text or as a number.
QString orDash(const std::optional<api::Json> &any) {
    // A missing or null value gives "-", as do arrays and objects.
    if (!any || any->is_null())
        return u"-"_s;
    if (any->is_string())
        return CardText::orDash(QString::fromStdString(any->get<std::string>()));
    // Numbers and booleans print as JSON does: 2021 gives "2021" and true gives "true".
    if (any->is_number() || any->is_boolean())
        return QString::fromStdString(any->dump());
    return u"-"_s;
}

QVariantMap fact(const QString &label, const QString &value) {
    return {{u"label"_s, label}, {u"value"_s, value}};
}

// What the member sees of a refused borrowing or rental.
template <typename T> QString refusal(const APIResponse<T> &response) {
    // A connection failure, or a response with no status code, shows the connection message.
    // Otherwise the service's own message is shown, or the fixed text when that message is empty.
    if (response.isConnectionError() || !response.statusCode)
        return FailureSnack::kConnection;
    const QString message = response.message();
    return message.isEmpty() ? FailureSnack::kNoMessage : message;
}

} // namespace

BookController::BookController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent)
    , m_facts(new PagedListModel({"label", "value"}, this)) {
    // The facts are shown as a single page. They are filled at once from an empty book, so the
    // rows exist before the fetch, and are refilled on each change of the fetched book.
    m_facts->setPaged(false);
    m_facts->showMaps(facts());
    connect(this, &BookController::bukuPerpustakaanChanged, this,
            [this] { m_facts->showMaps(facts()); });
    // The balance is read from the session, so it has to notify whenever the profile changes.
    connect(session(), &Session::profileChanged, this, &BookController::balanceChanged);
}

void BookController::setRouteArgument(const QVariant &argument) {
    m_argument = argument;
    // Marks the argument as given, so that onInit does not replace it with the navigator's.
    m_argumentGiven = true;
}

void BookController::onInit() {
    if (!m_argumentGiven && navigator())
        m_argument = navigator()->currentArgument();
    start(load());
}

QCoro::Task<> BookController::load() {
    m_entry = RecordArgument::fromArgument<Payload>(m_argument);
    // With no entry, the wishlist button still gets an empty item rather than an invalid value.
    m_wishlistItem = m_entry ? RecordArgument::toArgument(api::wishlist::fromCatalogue(*m_entry))
                             : RecordArgument::toArgument(api::wishlist::BukuPerpustakaan{});
    emit entryChanged();
    // Without the entry's id and its book's id there is nothing to ask the service about.
    if (!m_entry || m_entry->id.value_or(QString()).isEmpty() || bukuId().isEmpty()) {
        Snackbar::instance()->failure(kLoadFailed);
        co_return;
    }
    auto response = co_await guard(api::buku_perpustakaan::getOneBukuPerpustakaan(*m_entry->id));
    // The collection check runs even when the fetch has failed, and its answer is applied before
    // the fetch result is looked at.
    const bool held = co_await guard(checkCollection());
    if (held)
        setInCollection();
    if (!response.data) {
        Snackbar::instance()->failure(kLoadFailed);
        co_return;
    }
    m_buku = std::move(response.data);
    emit bukuPerpustakaanChanged();
}

QCoro::Task<bool> BookController::checkCollection() {
    const auto response = co_await api::koleksi::checkCollection(bukuId());
    // Any data in the answer counts as held.
    co_return response.data.has_value();
}

void BookController::setInCollection() {
    // Only ever switches on, and emits only on the first switch.
    if (m_inCollection)
        return;
    m_inCollection = true;
    emit isInCollectionChanged();
}

void BookController::showOptions() {
    // The sheet stays closed until the fetched book has arrived.
    if (!m_buku)
        return;
    navigator()->openSheet(Routes::bookReadOptions);
}

void BookController::closeOptions() {
    if (navigator()->currentName() == Routes::bookReadOptions)
        navigator()->dismissTop();
}

void BookController::chooseOption(ReadOption option) {
    // Taps are ignored while a submission is running and for None. Borrowing is refused when no
    // copy is ready to borrow.
    if (m_submitStatus.state() == ButtonState::Loading || option == ReadOption::None)
        return;
    if (option == ReadOption::Borrow && !canBorrow())
        return;
    if (m_selected != option) {
        m_selected = option;
        emit selectedOptionChanged();
    }
    // A chosen option always leaves the button enabled, even when the same option is tapped again.
    setSubmitState(ButtonState::Enable);
}

void BookController::submitOption() {
    // Runs only from the enabled state with an option chosen, so a second tap during a submission,
    // which shows Loading, does nothing.
    if (m_submitStatus.state() != ButtonState::Enable || m_selected == ReadOption::None)
        return;
    start(submit());
}

QCoro::Task<> BookController::submit() {
    setSubmitState(ButtonState::Loading);
    QTimer pause;
    pause.setSingleShot(true);
    // Never shorter than the pause: a coarse timer may fire a little early.
    pause.setTimerType(Qt::PreciseTimer);
    pause.start(kSubmitPauseMs);
    // The timer lives in the coroutine's frame, so it is gone once submit finishes.
    co_await guard(qCoro(pause).waitForTimeout());
    if (m_selected == ReadOption::Borrow)
        co_await pinjamBuku();
    else if (m_selected == ReadOption::Rent)
        co_await sewaBuku();
    // The button returns to enabled whether or not the borrowing or rental succeeded, so the
    // member can try again.
    setSubmitState(ButtonState::Enable);
}

QCoro::Task<bool> BookController::pinjamBuku() {
    // A borrowing names the library's entry id, while a rental names the book's id.
    const QString id = m_entry ? m_entry->id.value_or(QString()) : QString();
    const auto response = co_await guard(api::transaksi::pinjamCreateOne(id));
    if (!response.data) {
        Snackbar::instance()->failure(refusal(response));
        co_return false;
    }
    co_await acquired();
    co_return true;
}

QCoro::Task<bool> BookController::sewaBuku() {
    const auto response = co_await guard(api::transaksi::sewaCreateOne(bukuId()));
    if (!response.data) {
        Snackbar::instance()->failure(refusal(response));
        co_return false;
    }
    co_await acquired();
    co_return true;
}

QCoro::Task<> BookController::acquired() {
    Navigator *nav = navigator();
    // The local rows and any list of the collection follow, whether or not the collection tab
    // was ever opened.
    Session *s = session();
    // Runs on its own, without holding up the steps below.
    start(s->collectionChangedOnService());
    // A rent took tokens: the balance is fetched now, as this screen may be left before the
    // check below answers, and every screen showing the balance follows the session.
    s->refreshProfileLater();
    Snackbar::instance()->success(kAdded);
    const QVariantMap argument{{u"asset"_s, bukuId()}, {u"type"_s, u"read"_s}};
    // The sheet gives way to the reader, so that closing the reader leads back to this screen.
    // Had the member closed the sheet meanwhile, the reader opens over this screen instead.
    if (nav->currentName() == Routes::bookReadOptions)
        nav->replace(Routes::read, argument);
    else if (nav->currentName() != Routes::read)
        nav->push(Routes::read, argument);
    // Asked after navigation, so the mark is set even while the reader is on top.
    const bool held = co_await guard(checkCollection());
    if (held)
        setInCollection();
}

void BookController::readBook() {
    navigator()->push(Routes::read, QVariantMap{{u"asset"_s, bukuId()}, {u"type"_s, u"read"_s}});
}

void BookController::readSample() {
    navigator()->push(Routes::read, QVariantMap{{u"asset"_s, bukuId()}, {u"type"_s, u"sample"_s}});
}

QString BookController::bukuId() const {
    // The fetched book names itself; until it arrives, the entry's book does.
    if (m_buku && m_buku->buku && m_buku->buku->id && !m_buku->buku->id->isEmpty())
        return *m_buku->buku->id;
    return m_entry && m_entry->buku ? m_entry->buku->id.value_or(QString()) : QString();
}

QString BookController::judul() const {
    return orDash(m_buku && m_buku->buku ? m_buku->buku->judul : std::nullopt);
}

QString BookController::penulis() const {
    return orDash(m_buku && m_buku->buku ? m_buku->buku->penulis : std::nullopt);
}

QString BookController::sinopsis() const {
    return orDash(m_buku && m_buku->buku ? m_buku->buku->sinopsis : std::nullopt);
}

QString BookController::sampulId() const {
    // Trimmed, so a cover id of only spaces counts as no cover.
    return m_buku && m_buku->buku ? m_buku->buku->assetSampulId.value_or(QString()).trimmed()
                                  : QString();
}

QVariantList BookController::facts() const {
    // With no fetched book, every fact reads an empty optional.
    const api::buku::OneBuku b = m_buku && m_buku->buku ? *m_buku->buku : api::buku::OneBuku{};
    const std::optional<QString> bahasa = b.bahasa ? b.bahasa->bahasaResmi : std::nullopt;
    return {fact(u"Jumlah Halaman"_s, orDash(b.jumlahHalaman)),
            fact(u"Penerbit"_s, orDash(b.namaPenerbitReal)),
            fact(u"Tahun Terbit"_s, orDash(b.tahunTerbit)),
            fact(u"Bahasa"_s, orDash(bahasa)),
            fact(u"ISBN"_s, orDash(b.isbn)),
            fact(u"E-ISBN"_s, orDash(b.eIsbn))};
}

QString BookController::penerbitNama() const {
    return orDash(m_buku && m_buku->buku && m_buku->buku->penerbit ? m_buku->buku->penerbit->nama
                                                                   : std::nullopt);
}

QString BookController::tahunTerbit() const {
    return orDash(m_buku && m_buku->buku ? m_buku->buku->tahunTerbit : std::nullopt);
}

int BookController::jumlahSiapPinjam() const {
    // Zero without a fetched book or a count, so canBorrow is false then. For example, 3 copies
    // gives "Tersedia: 3".
    return m_buku ? int(m_buku->jumlahSiapPinjam.value_or(0)) : 0;
}

QString BookController::availableText() const {
    return u"Tersedia: "_s + QString::number(jumlahSiapPinjam());
}

QString BookController::rentText() const {
    const qint64 tokens =
        api::buku::priceInTokens(m_buku && m_buku->buku ? m_buku->buku->hargaSewa : std::nullopt);
    return u"("_s + QString::number(tokens) + u" Token)"_s;
}

QString BookController::balanceText() const {
    const QString token = session()->balance();
    return token.isEmpty() ? u"0"_s : token;
}

void BookController::setSubmitState(int state) {
    // Takes a plain int and casts it to a ButtonState value without any check.
    m_submitStatus.setState(ButtonState::Value(state));
}
