#pragma once

#include "api/voucher/voucher_model.h"
#include "shared/button_types.h"
#include "shared/form_status.h"
#include "shared/list/paged_list_model.h"
#include "shell/controller.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class Navigator;

// The token screen ("/token"): the member's balance, read from the shared profile, the
// redemption of a voucher code, and the places that sell vouchers.
class TokenController : public Controller {
    Q_OBJECT
    QML_ELEMENT

    // The balance up to its first "."; empty while the profile is not there.
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY balanceChanged)
    // The same, escaped for the screen's styled sentence: the service's text stays text.
    Q_PROPERTY(QString balanceHtml READ balanceHtml NOTIFY balanceChanged)
    Q_PROPERTY(FormStatus redeemStatus READ redeemStatus NOTIFY redeemStateChanged)
    // The member's own library first, then the service's places: roles "name", "link",
    // "logoUrl".
    Q_PROPERTY(PagedListModel *placeList READ placeList CONSTANT)

public:
    static inline const QString kRedeemed = QStringLiteral("Voucher berhasil digunakan!");

    // Without a navigator, the application's own.
    explicit TokenController(Navigator *navigator = nullptr, QObject *parent = nullptr);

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
    [[nodiscard]] FormStatus redeemStatus() const { return m_redeemStatus.value(); }
    [[nodiscard]] int redeemState() const { return m_redeemStatus.state(); }
    [[nodiscard]] QString voucherText() const { return m_voucher; }
    // The places as maps of "name", "link" and "logoUrl".
    [[nodiscard]] QVariantList places() const;
    [[nodiscard]] PagedListModel *placeList() const { return m_places; }
    [[nodiscard]] const std::optional<QList<api::voucher::GetVoucher>> &vouchers() const {
        return m_vouchers;
    }
    // WhatsApp's click-to-chat address for a phone number.
    [[nodiscard]] static QUrl chatLink(const QString &phone);

signals:
    void balanceChanged();
    void redeemStateChanged();
    // The code field is to be emptied (a code was redeemed).
    void voucherCleared();
    void placesChanged();

private:
    void setRedeemState(int state);

    std::optional<QList<api::voucher::GetVoucher>> m_vouchers;
    QString m_voucher;
    PagedListModel *m_places;
    FormStatusField m_redeemStatus{[this] { emit redeemStateChanged(); }};
};
