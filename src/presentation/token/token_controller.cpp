/*
 * Shows the member's token balance, redeems typed voucher codes and lists the places that sell
 * vouchers. The first place is always the member's own library, taken from the session's profile;
 * the service's places follow once loadVouchers has them. Every placesChanged, whether from a
 * profile change, a library change or a finished load, rebuilds the list model from places().
 * While a code is being redeemed the button goes through Loading, then back to Enable on failure
 * or Disable after success.
 */
#include "presentation/token/token_controller.h"

#include "api/voucher/voucher_data.h"
#include "config/settings.h"
#include "session/session.h"
#include "shared/failure_snack.h"
#include "shared/launch_url.h"
#include "shared/shared_utils.h"
#include "shared/snackbar.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {
// A missing name shows as "-", so place("", "x", logo) gives the name "-"; link and logo pass
// through unchanged.
QVariantMap place(const QString &name, const QString &link, const QUrl &logo) {
    return {{u"name"_s, name.isEmpty() ? u"-"_s : name}, {u"link"_s, link}, {u"logoUrl"_s, logo}};
}
} // namespace

TokenController::TokenController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent)
    , m_places(new PagedListModel({"name", "link", "logoUrl"}, this)) {
    m_places->setPaged(false);
    // This one connection is how profile, library and voucher changes all reach the visible list.
    connect(this, &TokenController::placesChanged, this, [this] { m_places->showMaps(places()); });
    Session *s = session();
    connect(s, &Session::profileChanged, this, &TokenController::balanceChanged);
    connect(s, &Session::profileChanged, this, &TokenController::placesChanged);
    connect(s, &Session::libraryChanged, this, &TokenController::placesChanged);
}

void TokenController::onInit() {
    start(loadVouchers());
}

QCoro::Task<> TokenController::loadVouchers() {
    const auto response = co_await guard(api::voucher::getVoucherInfoAll());
    // On failure m_vouchers keeps what it held before (nothing on a first load), so the list shows
    // only the library.
    if (!response.data) {
        FailureSnack::show(response);
        co_return;
    }
    m_vouchers = response.data->listGetVoucher;
    emit placesChanged();
}

void TokenController::onChanged(const QString &text) {
    m_voucher = text;
    // Only an empty string disables; a lone blank enables, since the code is sent as typed.
    setRedeemState(text.isEmpty() ? ButtonState::Disable : ButtonState::Enable);
}

void TokenController::redeem() {
    start(redeemTask());
}

QCoro::Task<> TokenController::redeemTask() {
    // The screen may be gone when the request returns; its own state is then left alone.
    QPointer<TokenController> self(this);
    // The session outlives this screen; the balance is fetched again even when the member has
    // left.
    QPointer<Session> s = session();
    setRedeemState(ButtonState::Loading);
    // Sent exactly as typed: blanks belong to what the member typed.
    const auto response = co_await api::voucher::redeemVoucher(m_voucher);
    if (!response.data) {
        FailureSnack::show(response);
        // The code is still in m_voucher, so the button is offered again for a retry.
        if (self)
            setRedeemState(ButtonState::Enable);
        co_return;
    }
    if (self) {
        m_voucher.clear();
        emit voucherCleared();
        // Disable matches the emptied field under the rule in onChanged.
        setRedeemState(ButtonState::Disable);
    }
    Snackbar::instance()->success(kRedeemed);
    if (s)
        s->refreshProfileLater();
}

void TokenController::showVoucherInfo() {
    navigator()->openSheet(Routes::tokenInfoSheet);
}

void TokenController::closeVoucherInfo() {
    // The check keeps this from popping some other route that is on top.
    if (navigator()->currentName() == Routes::tokenInfoSheet)
        navigator()->dismissTop();
}

bool TokenController::openPlace(int index) {
    const QVariantList all = places();
    // Index 0 is the library; an index out of range opens nothing and reports false.
    if (index < 0 || index >= all.size())
        return false;
    return Links::launchUrl(all[index].toMap().value(u"link"_s).toString());
}

QString TokenController::balanceText() const {
    // Nothing follows the words while there is no balance to show.
    return session()->balance().isEmpty() ? QString() : session()->balanceText();
}

QUrl TokenController::chatLink(const QString &phone) {
    QUrl url;
    url.setScheme(u"https"_s);
    url.setHost(Settings::instance()->chatHost());
    url.setPath(u"/send"_s);
    QUrlQuery query;
    query.addQueryItem(u"phone"_s, phone);
    url.setQuery(query);
    return url;
}

QVariantList TokenController::places() const {
    QVariantList out;
    const auto &profile = session()->profile();
    // Without a profile or its library, the first place has the name "-" and a chat link with an
    // empty phone.
    const auto library = profile ? profile->perpustakaan : std::nullopt;
    out.append(
        place(library ? library->nama.value_or(QString()) : QString(),
              chatLink(library ? library->noTelepon.value_or(QString()) : QString()).toString(),
              session()->libraryLogoUrl()));
    if (m_vouchers) {
        for (const auto &v : *m_vouchers)
            out.append(
                place(v.judul.value_or(QString()), v.link.value_or(QString()),
                      Utils::publicAssetUrl(v.icon ? v.icon->id.value_or(QString()) : QString())));
    }
    return out;
}

void TokenController::setRedeemState(int state) {
    m_redeemStatus.setState(ButtonState::Value(state));
}
