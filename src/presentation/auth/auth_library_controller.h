#pragma once

#include "api/perpustakaan/perpustakaan_model.h"
#include "shared/button_types.h"
#include "shell/controller.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class Navigator;

// Library sign-in: the member types the code of the school library, the library is fetched by
// it, the application takes its colours and member sign-in opens with the library record.
class AuthLibraryController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AuthBinding registers the AuthLibraryController")
    Q_PROPERTY(QString kode READ kode NOTIFY kodeChanged)
    Q_PROPERTY(ButtonState::Value buttonState READ buttonState NOTIFY buttonStateChanged)
    Q_PROPERTY(bool isError READ isError NOTIFY isErrorChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasPerpustakaan READ hasPerpustakaan NOTIFY perpustakaanChanged)

public:
    static inline const QString kConnectionError = QStringLiteral("Kesalahan koneksi");
    // The prefilled chat message, already in the link's encoded form.
    static inline const QString kSupportMessage = QStringLiteral(
        "Halo!%20Saya%20NAMA%20ANDA%20dari%20ASAL%20SEKOLAH.%20Saya%20ingin%20menggunakan%20"
        "VELANTO%20Digital%20Library%20untuk%20sekolah%20kami.%20Apakah%20bisa%20dibantu%20"
        "untuk%20tahap%20berikutnya%3F");

    // Without a navigator the application's own is used.
    explicit AuthLibraryController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // Fills in the code stored at the last sign-in.
    void onInit() override;
    QCoro::Task<> loadStoredKode();

    // Every change of the code field, with the new text.
    Q_INVOKABLE void onKodeChanged(const QString &text);
    // "Lanjut", and Enter in the code field.
    Q_INVOKABLE void onSubmit();
    QCoro::Task<> submit();

    Q_INVOKABLE void showRegisterInfo();
    Q_INVOKABLE void closeRegisterInfo();
    // "Hubungi kami": the support chat in the browser or the chat application.
    Q_INVOKABLE bool contactSupport();
    // WhatsApp's click-to-chat link to the support number with the prefilled message.
    [[nodiscard]] static QString supportChatUrl();

    [[nodiscard]] QString kode() const { return m_kode; }
    [[nodiscard]] ButtonState::Value buttonState() const { return m_buttonState; }
    [[nodiscard]] bool isError() const { return m_isError; }
    [[nodiscard]] QString errorMessage() const { return m_errorMessage; }
    [[nodiscard]] bool hasPerpustakaan() const { return m_perpustakaan.has_value(); }
    [[nodiscard]] const std::optional<api::perpustakaan::Perpustakaan> &perpustakaan() const {
        return m_perpustakaan;
    }

signals:
    void kodeChanged();
    void buttonStateChanged();
    void isErrorChanged();
    void errorMessageChanged();
    void perpustakaanChanged();

private:
    void setKode(const QString &kode);
    void setButtonState(ButtonState::Value state);
    void setIsError(bool isError);
    void setErrorMessage(const QString &message);

    QString m_kode;
    ButtonState::Value m_buttonState = ButtonState::Disable;
    bool m_isError = false;
    QString m_errorMessage;
    std::optional<api::perpustakaan::Perpustakaan> m_perpustakaan;
    bool m_edited = false;
};
