#include "presentation/wishlist/wishlist_button_state.h"

#include "shared/record_argument.h"
#include "shell/guarded.h"
#include "shell/registry.h"

#include <QTimer>

#include <qcoro/qcorosignal.h>

WishlistButtonState::WishlistButtonState(QObject *parent)
    : QObject(parent) {}

void WishlistButtonState::setItem(const QVariant &item) {
    // From QML the map may arrive wrapped as a script value.
    const QVariant map = RecordArgument::plain(item);
    m_itemArgument = map;
    m_item = RecordArgument::fromArgument<api::wishlist::BukuPerpustakaan>(map).value_or(
        api::wishlist::BukuPerpustakaan{});
    emit itemChanged();
    emit displayChanged();
}

void WishlistButtonState::setAsksConfirmation(bool asks) {
    if (m_asks == asks)
        return;
    m_asks = asks;
    emit asksConfirmationChanged();
}

WishlistController *WishlistButtonState::controller() const {
    if (!m_controller && !m_controllerGiven) {
        Registry *registry = Registry::instance();
        if (registry->isRegistered<WishlistController>())
            m_controller = registry->find<WishlistController>();
    }
    return m_controller;
}

void WishlistButtonState::setController(WishlistController *controller) {
    m_controllerGiven = true;
    if (m_controller == controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    emit controllerChanged();
    emit displayChanged();
}

void WishlistButtonState::attach() {
    WishlistController *c = controller();
    if (!c)
        return;
    connect(c, &WishlistController::wishlistChanged, this, &WishlistButtonState::displayChanged,
            Qt::UniqueConnection);
    // Until the member taps, the button takes its own state from the list once it arrives.
    connect(c, &WishlistController::loaded, this, &WishlistButtonState::listArrived,
            Qt::UniqueConnection);
}

void WishlistButtonState::listArrived() {
    if (!m_tapped)
        decide();
}

void WishlistButtonState::decide() {
    WishlistController *c = controller();
    m_isWishlisted = c && c->contains(itemId());
    emit displayChanged();
}

void WishlistButtonState::begin() {
    // After the first frame: the button shows before the list is asked for.
    QTimer::singleShot(0, this, [this] { Controller::start(beginTask()); });
}

QCoro::Task<> WishlistButtonState::beginTask() {
    WishlistController *c = controller();
    attach();
    if (c && !c->isStarted()) {
        QPointer<WishlistController> wishlist(c);
        co_await guarded(this, c->load());
        if (!wishlist)
            co_return;
    }
    decide();
}

bool WishlistButtonState::shown() const {
    const WishlistController *c = controller();
    return m_isWishlisted.has_value() && c && c->hasAll() && !itemId().isEmpty();
}

bool WishlistButtonState::filled() const {
    const WishlistController *c = controller();
    return c && c->contains(itemId());
}

void WishlistButtonState::tap() {
    Controller::start(tapTask());
}

QCoro::Task<> WishlistButtonState::tapTask() {
    QPointer<WishlistButtonState> self(this);
    QPointer<WishlistController> controller(this->controller());
    if (!controller || !m_isWishlisted || m_confirming || itemId().isEmpty())
        co_return;
    m_tapped = true;
    // The work belongs to the wishlist, not to this button: a list refreshed while the question
    // is open rebuilds the cards, and the card that asked may be gone before or just after the
    // answer. The member's answer still counts.
    const api::wishlist::BukuPerpustakaan item = m_item;
    if (*m_isWishlisted && m_asks) {
        m_confirming = true;
        const QString judul = item.buku ? item.buku->judul.value_or(QString()) : QString();
        const bool yes = co_await controller->confirmRemoval(judul);
        if (self)
            m_confirming = false;
        // A declined removal leaves everything as it was, the button's own state included.
        if (!yes || !controller)
            co_return;
    }
    if (self) {
        m_isWishlisted = !*m_isWishlisted;
        emit displayChanged();
        emit animate();
    }
    // The icon starts to move before the network work does.
    QTimer::singleShot(0, controller.data(), [self, controller, item] {
        if (!controller)
            return;
        // The tokens are only read before the request leaves; a button that is gone has none.
        CancelToken spareCreate;
        CancelToken spareDelete;
        Controller::start(
            controller->hitWishlistEndPoint(item, self ? &self->m_createToken : &spareCreate,
                                            self ? &self->m_deleteToken : &spareDelete));
        if (self)
            emit self->requestStarted();
    });
}
