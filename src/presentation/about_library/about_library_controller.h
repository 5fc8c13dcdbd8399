#pragma once

#include "api/perpustakaan/perpustakaan_model.h"
#include "shell/controller.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class Navigator;

// The signed-in library's details for its information screen, fetched again on every visit by
// the stored library code.
class AboutLibraryController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    // The library arrived: the screen stays transparent until then.
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY perpustakaanChanged)
    // Public address of the logo; empty without one.
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY perpustakaanChanged)
    // The texts shown, "-" for what the library record lacks.
    Q_PROPERTY(QString nama READ nama NOTIFY perpustakaanChanged)
    Q_PROPERTY(QString deskripsi READ deskripsi NOTIFY perpustakaanChanged)
    Q_PROPERTY(QString tahunBerdiri READ tahunBerdiri NOTIFY perpustakaanChanged)
    Q_PROPERTY(QString noTelepon READ noTelepon NOTIFY perpustakaanChanged)
    Q_PROPERTY(QString alamat READ alamat NOTIFY perpustakaanChanged)

public:
    // Characters of a phone number shown as they are; the rest are hidden.
    static constexpr int kPhoneShown = 3;

    explicit AboutLibraryController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    void onInit() override;
    // Fetches the library by the stored code; true when it arrived. A failure shows one red
    // snack bar and leaves the screen blank.
    QCoro::Task<bool> load();

    // The first three characters of the number, then one "x" for each further character; "-"
    // for an absent or blank number.
    [[nodiscard]] static QString maskPhone(const std::optional<QString> &phone);
    // The founding year as the service sent it (text or number); "-" otherwise.
    [[nodiscard]] static QString yearText(const std::optional<ordered_json> &year);

    [[nodiscard]] const std::optional<api::perpustakaan::Perpustakaan> &perpustakaan() const {
        return m_perpustakaan;
    }
    [[nodiscard]] bool isLoaded() const { return m_perpustakaan.has_value(); }
    [[nodiscard]] QString logoUrl() const;
    [[nodiscard]] QString nama() const;
    [[nodiscard]] QString deskripsi() const;
    [[nodiscard]] QString tahunBerdiri() const;
    [[nodiscard]] QString noTelepon() const;
    [[nodiscard]] QString alamat() const;

signals:
    void perpustakaanChanged();

private:
    std::optional<api::perpustakaan::Perpustakaan> m_perpustakaan;
    quint64 m_run = 0;
};
