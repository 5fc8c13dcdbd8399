#include "presentation/token/token_controller.h"

#include "api/voucher/voucher_data.h"
#include "config/settings.h"
#include "presentation/index/index_controller.h"
#include "presentation/profile/profile_controller.h"
#include "shared/failure_snack.h"
#include "shared/launch_url.h"
#include "shared/shared_utils.h"
#include "shared/snackbar.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "shell/routes.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {
QVariantMap place(const QString &name, const QString &link, const QUrl &logo) {
    return {{u"name"_s, name.isEmpty() ? u"-"_s : name}, {u"link"_s, link}, {u"logoUrl"_s, logo}};
}
} // namespace

TokenController::TokenController(Navigator *navigator, Registry *registry, QObject *parent)
    : Controller(navigator, parent)
    , m_registry(registry ? registry : Registry::instance()) {}

void TokenController::setProfile(ProfileController *profile) {
    if (m_profile == profile)
        return;
    if (m_profile)
        disconnect(m_profile, nullptr, this, nullptr);
    m_profile = profile;
    if (m_profile) {
        connect(m_profile, &ProfileController::profileChanged, this,
                &TokenController::balanceChanged);
        connect(m_profile, &ProfileController::profileChanged, this,
                &TokenController::placesChanged);
    }
    emit balanceChanged();
    emit placesChanged();
}

void TokenController::setHome(IndexController *home) {
    if (m_home == home)
        return;
    if (m_home)
        disconnect(m_home, nullptr, this, nullptr);
    m_home = home;
    if (m_home)
        connect(m_home, &IndexController::perpustakaanChanged, this,
                &TokenController::placesChanged);
    emit placesChanged();
}

void TokenController::onInit() {
    if (!m_profile && m_registry->isRegistered<ProfileController>())
        setProfile(m_registry->find<ProfileController>());
    if (!m_home && m_registry->isRegistered<IndexController>())
        setHome(m_registry->find<IndexController>());
    start(loadVouchers());
}

QCoro::Task<> TokenController::loadVouchers() {
    QPointer<TokenController> self(this);
    const auto response = co_await api::voucher::getVoucherInfoAll();
    if (!self)
        co_return;
    if (!response.data) {
        FailureSnack::show(response);
        co_return;
    }
    m_vouchers = response.data->listGetVoucher;
    emit placesChanged();
}

void TokenController::onChanged(const QString &text) {
    m_voucher = text;
    setRedeemState(text.isEmpty() ? ButtonState::Disable : ButtonState::Enable);
}

void TokenController::redeem() {
    start(redeemTask());
}

QCoro::Task<> TokenController::redeemTask() {
    QPointer<TokenController> self(this);
    // The profile outlives this screen; its refresh is asked for even when the member has left.
    QPointer<ProfileController> profile = m_profile;
    setRedeemState(ButtonState::Loading);
    // Sent exactly as typed: blanks belong to what the member typed.
    const auto response = co_await api::voucher::redeemVoucher(m_voucher);
    if (!response.data) {
        FailureSnack::show(response);
        if (self)
            setRedeemState(ButtonState::Enable);
        co_return;
    }
    if (self) {
        m_voucher.clear();
        ++m_voucherClears;
        emit voucherCleared();
        setRedeemState(ButtonState::Disable);
    }
    Snackbar::instance()->success(kRedeemed);
    if (profile)
        profile->onInit();
}

void TokenController::showVoucherInfo() {
    navigator()->openSheet(Routes::tokenInfoSheet);
}

void TokenController::closeVoucherInfo() {
    if (navigator()->currentName() == Routes::tokenInfoSheet)
        navigator()->dismissTop();
}

bool TokenController::openPlace(int index) {
    const QVariantList all = places();
    if (index < 0 || index >= all.size())
        return false;
    return Links::launchUrl(all[index].toMap().value(u"link"_s).toString());
}

QString TokenController::balanceText() const {
    if (!m_profile || !m_profile->hasProfile())
        return {};
    return m_profile->token().section(u'.', 0, 0);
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
    const auto &profile = m_profile ? m_profile->profile() : std::nullopt;
    const auto library = profile ? profile->perpustakaan : std::nullopt;
    out.append(
        place(library ? library->nama.value_or(QString()) : QString(),
              chatLink(library ? library->noTelepon.value_or(QString()) : QString()).toString(),
              m_home ? m_home->logoUrl() : QUrl()));
    if (m_vouchers) {
        for (const auto &v : *m_vouchers)
            out.append(
                place(v.judul.value_or(QString()), v.link.value_or(QString()),
                      Utils::publicAssetUrl(v.icon ? v.icon->id.value_or(QString()) : QString())));
    }
    return out;
}

void TokenController::setRedeemState(int state) {
    if (m_redeemState == state)
        return;
    m_redeemState = state;
    emit redeemStateChanged();
}
