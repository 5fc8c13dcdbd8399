#pragma once

#include "api/cancel_token.h"
#include "api/wishlist/wishlist_model.h"
#include "presentation/wishlist/wishlist_controller.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

// What one bookmark button knows: the library item it stands for, whether it counts the item as
// wishlisted (decided once the shared list is there, then flipped by its own taps), and its
// own pending add and remove. The icon itself follows the shared list.
class WishlistButtonState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The library item in the wishlist's JSON form (a map).
    Q_PROPERTY(QVariant item READ item WRITE setItem NOTIFY itemChanged)
    // A removal waits for the member's "Hapus" in the removal dialog.
    Q_PROPERTY(bool asksConfirmation READ asksConfirmation WRITE setAsksConfirmation NOTIFY
                   asksConfirmationChanged)
    // The shared controller; the application's when none is handed in.
    Q_PROPERTY(
        WishlistController *controller READ controller WRITE setController NOTIFY controllerChanged)
    // Nothing shows until the button has decided and the shared list has arrived.
    Q_PROPERTY(bool shown READ shown NOTIFY displayChanged)
    Q_PROPERTY(bool filled READ filled NOTIFY displayChanged)
    Q_PROPERTY(bool isWishlisted READ isWishlisted NOTIFY displayChanged)

public:
    explicit WishlistButtonState(QObject *parent = nullptr);

    [[nodiscard]] QVariant item() const { return m_itemArgument; }
    void setItem(const QVariant &item);
    [[nodiscard]] bool asksConfirmation() const { return m_asks; }
    void setAsksConfirmation(bool asks);
    [[nodiscard]] WishlistController *controller() const;
    void setController(WishlistController *controller);

    [[nodiscard]] bool shown() const;
    [[nodiscard]] bool filled() const;
    [[nodiscard]] bool isWishlisted() const { return m_isWishlisted.value_or(false); }
    [[nodiscard]] bool isDetermined() const { return m_isWishlisted.has_value(); }
    [[nodiscard]] QString itemId() const { return m_item.id.value_or(QString()); }

    // Starts the shared controller if nobody has, then decides; waits for the next turn of
    // the event loop, so that the button is drawn first.
    Q_INVOKABLE void begin();
    QCoro::Task<> beginTask();
    Q_INVOKABLE void tap();
    QCoro::Task<> tapTask();

signals:
    void itemChanged();
    void asksConfirmationChanged();
    void controllerChanged();
    void displayChanged();
    // Shrink the icon and let it grow back.
    void animate();
    // The request has been handed to the controller.
    void requestStarted();

private slots:
    void listArrived();

private:
    void attach();
    void decide();

    QVariant m_itemArgument;
    api::wishlist::BukuPerpustakaan m_item;
    bool m_asks = false;
    mutable QPointer<WishlistController> m_controller;
    bool m_controllerGiven = false;
    std::optional<bool> m_isWishlisted;
    bool m_tapped = false;
    bool m_confirming = false;
    CancelToken m_createToken;
    CancelToken m_deleteToken;
};
