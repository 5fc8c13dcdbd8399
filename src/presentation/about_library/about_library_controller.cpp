/*
 * Fetches the signed-in library's record and turns its fields into the texts its information
 * screen shows. onInit starts load, which reads the stored library code, fetches the library by
 * it, stores the record and emits perpustakaanChanged so QML re-reads every text property. Each
 * getter reads m_perpustakaan and falls back to "-", or to an empty logo address, when the record
 * or the field is absent. m_run numbers the loads so that a load overtaken by a newer one drops
 * its result.
 */
#include "presentation/about_library/about_library_controller.h"

#include "api/api_path.h"
#include "api/perpustakaan/perpustakaan_data.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "shared/card_text.h"
#include "shared/failure_snack.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// An absent text becomes an invalid QVariant, so CardText::orDash decides the fallback for both
// absent and present texts.
QString orDash(const std::optional<QString> &text) {
    return CardText::orDash(text ? QVariant(*text) : QVariant());
}

} // namespace

AboutLibraryController::AboutLibraryController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent) {}

void AboutLibraryController::onInit() {
    start(load());
}

QCoro::Task<bool> AboutLibraryController::load() {
    // Each await below is checked against this number: if a second load starts while the first
    // waits, the first resumes to find m_run moved on and returns false without touching the
    // record or showing a snack bar.
    const quint64 run = ++m_run;
    // A newer load owns the state.
    const auto stillCurrent = [&] { return run == m_run; };

    const std::optional<QString> kode =
        co_await guard(SharedPreferencesManager::readPref<QString>(PrefKey::kodePerpustakaan));
    if (!stillCurrent())
        co_return false;
    // No stored code sends an empty code, and the service's answer decides the outcome.
    const auto response =
        co_await guard(api::perpustakaan::getOnePerpustakaan(kode.value_or(QString())));
    if (!stillCurrent())
        co_return false;
    // On failure the previous record stays, so a first visit stays unloaded.
    if (!response.data) {
        FailureSnack::show(response);
        co_return false;
    }
    m_perpustakaan = response.data;
    emit perpustakaanChanged();
    co_return true;
}

QString AboutLibraryController::maskPhone(const std::optional<QString> &phone) {
    if (!phone || phone->trimmed().isEmpty())
        return u"-"_s;
    // Counted in characters as a reader sees them, so a number never shows half a character.
    const QList<uint> points = phone->toUcs4();
    // Example: "08123456789" has 11 characters, so this keeps "081" and appends 8 "x", giving
    // "081xxxxxxxx"; "12" is kept whole.
    QString masked = QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()),
                                       qMin<qsizetype>(points.size(), kPhoneShown));
    if (points.size() > kPhoneShown)
        masked += QString(points.size() - kPhoneShown, u'x');
    return masked;
}

QString AboutLibraryController::yearText(const std::optional<ordered_json> &year) {
    if (!year)
        return u"-"_s;
    if (year->is_string())
        return orDash(QString::fromStdString(year->get<std::string>()));
    // A number is written out by the JSON library: 1998 gives "1998". Booleans, objects, arrays
    // and null give "-".
    if (year->is_number())
        return QString::fromStdString(year->dump());
    return u"-"_s;
}

QString AboutLibraryController::logoUrl() const {
    if (!m_perpustakaan || !m_perpustakaan->assetLogo)
        return {};
    const std::optional<QString> &id = m_perpustakaan->assetLogo->id;
    // An empty id counts as no logo and gives no asset address.
    return id && !id->isEmpty() ? APIPath::publicAsset(*id) : QString();
}

QString AboutLibraryController::nama() const {
    return orDash(m_perpustakaan ? m_perpustakaan->nama : std::nullopt);
}

QString AboutLibraryController::deskripsi() const {
    return orDash(m_perpustakaan ? m_perpustakaan->deskripsi : std::nullopt);
}

QString AboutLibraryController::tahunBerdiri() const {
    return yearText(m_perpustakaan ? m_perpustakaan->tahunBerdiri : std::nullopt);
}

QString AboutLibraryController::noTelepon() const {
    return maskPhone(m_perpustakaan ? m_perpustakaan->noTelepon : std::nullopt);
}

QString AboutLibraryController::alamat() const {
    if (!m_perpustakaan || !m_perpustakaan->alamat)
        return u"-"_s;
    return orDash(m_perpustakaan->alamat->detailAlamat);
}
