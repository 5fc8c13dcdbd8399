#pragma once

#include "api/voucher/voucher_model.h"
#include "shared/button_types.h"
#include "shell/controller.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class IndexController;
class Navigator;
class ProfileController;
class Registry;

// The token screen ("/token"): the member's balance, read from the shared profile, the
// redemption of a voucher code, and the places that sell vouchers.
class TokenController : public Controller {
    Q_OBJECT
    QML_ELEMENT

    // The balance up to its first "."; empty while the profile is not there.
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY balanceChanged)
    // The same, escaped for the screen's styled sentence: the service's text stays text.
    Q_PROPERTY(QString balanceHtml READ balanceHtml NOTIFY balanceChanged)
    Q_PROPERTY(int redeemState READ redeemState NOTIFY redeemStateChanged)
    // Bumped whenever the code field is to be emptied.
    Q_PROPERTY(int voucherClears READ voucherClears NOTIFY voucherCleared)
    // The member's own library first, then the service's places: maps of "name", "link",
    // "logoUrl".
    Q_PROPERTY(QVariantList places READ places NOTIFY placesChanged)

public:
    static inline const QString kRedeemed = QStringLiteral("Voucher berhasil digunakan!");

    // Without a navigator or a registry, the application's own.
    explicit TokenController(Navigator *navigator = nullptr, Registry *registry = nullptr,
                             QObject *parent = nullptr);

    // Loads the places that sell vouchers.
    void onInit() override;
    QCoro::Task<> loadVouchers();
    // Every edit of the code field.
    Q_INVOKABLE void onChanged(const QString &text);
    Q_INVOKABLE void redeem();
    QCoro::Task<> redeemTask();
    Q_INVOKABLE void showVoucherInfo();
    Q_INVOKABLE void closeVoucherInfo();
    // Opens a place's link in the browser.
    Q_INVOKABLE bool openPlace(int index);

    [[nodiscard]] QString balanceText() const;
    [[nodiscard]] QString balanceHtml() const { return balanceText().toHtmlEscaped(); }
    [[nodiscard]] int redeemState() const { return m_redeemState; }
    [[nodiscard]] int voucherClears() const { return m_voucherClears; }
    [[nodiscard]] QString voucherText() const { return m_voucher; }
    [[nodiscard]] QVariantList places() const;
    [[nodiscard]] const std::optional<QList<api::voucher::GetVoucher>> &vouchers() const {
        return m_vouchers;
    }
    // WhatsApp's click-to-chat address for a phone number.
    [[nodiscard]] static QUrl chatLink(const QString &phone);

    // Tests hand in their own; otherwise the registry's shared ones.
    void setProfile(ProfileController *profile);
    void setHome(IndexController *home);

signals:
    void balanceChanged();
    void redeemStateChanged();
    void voucherCleared();
    void placesChanged();

private:
    void setRedeemState(int state);

    Registry *m_registry;
    QPointer<ProfileController> m_profile;
    QPointer<IndexController> m_home;
    std::optional<QList<api::voucher::GetVoucher>> m_vouchers;
    QString m_voucher;
    int m_redeemState = ButtonState::Disable;
    int m_voucherClears = 0;
};
