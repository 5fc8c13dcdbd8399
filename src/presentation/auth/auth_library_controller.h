#pragma once

#include "api/perpustakaan/perpustakaan_model.h"
#include "shared/form_status.h"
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
    // "Lanjut", and the error under the code field.
    Q_PROPERTY(FormStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool hasPerpustakaan READ hasPerpustakaan NOTIFY perpustakaanChanged)

public:
    // What the service answers for a code it does not know.
    static inline const QString kLibraryNotFound =
        QStringLiteral("Perpustakaan dengan kode tersebut tidak ditemukan");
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
    [[nodiscard]] FormStatus status() const { return m_status.value(); }
    [[nodiscard]] ButtonState::Value buttonState() const { return m_status.state(); }
    [[nodiscard]] bool isError() const { return m_status.isError(); }
    [[nodiscard]] QString errorMessage() const { return m_status.error(); }
    [[nodiscard]] bool hasPerpustakaan() const { return m_perpustakaan.has_value(); }
    [[nodiscard]] const std::optional<api::perpustakaan::Perpustakaan> &perpustakaan() const {
        return m_perpustakaan;
    }

signals:
    void kodeChanged();
    void statusChanged();
    void perpustakaanChanged();

protected:
    void setStatus(const FormStatus &status) { m_status.set(status); }

private:
    void setKode(const QString &kode);
    // A code the client cannot send as a path segment of its own ("." and "..").
    [[nodiscard]] static bool isUnsendable(const QString &kode);

    QString m_kode;
    FormStatusField m_status{[this] { emit statusChanged(); }};
    std::optional<api::perpustakaan::Perpustakaan> m_perpustakaan;
    bool m_edited = false;
};
