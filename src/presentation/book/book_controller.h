#pragma once

#include "api/buku_perpustakaan/buku_perpustakaan_model.h"
#include "shared/button_types.h"
#include "shared/form_status.h"
#include "shared/list/paged_list_model.h"
#include "shell/controller.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class Navigator;

// One book of the library ("/book"): the entry it was opened with, the same entry fetched again
// (the screen stays empty until it arrives), whether the member already holds it, and the read
// options: a borrowing while copies are ready, a rental paid in tokens, a sample.
class BookController : public Controller {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool hasBook READ hasBook NOTIFY bukuPerpustakaanChanged)
    Q_PROPERTY(QString judul READ judul NOTIFY bukuPerpustakaanChanged)
    Q_PROPERTY(QString penulis READ penulis NOTIFY bukuPerpustakaanChanged)
    Q_PROPERTY(QString sinopsis READ sinopsis NOTIFY bukuPerpustakaanChanged)
    // The cover's asset id, "" without a cover.
    Q_PROPERTY(QString sampulId READ sampulId NOTIFY bukuPerpustakaanChanged)
    // Six facts in reading order (row by row, left then right): roles "label" and "value".
    Q_PROPERTY(PagedListModel *factList READ factList CONSTANT)
    Q_PROPERTY(QString penerbitNama READ penerbitNama NOTIFY bukuPerpustakaanChanged)
    Q_PROPERTY(QString tahunTerbit READ tahunTerbit NOTIFY bukuPerpustakaanChanged)
    // "Tersedia: " and the copies ready to borrow.
    Q_PROPERTY(QString availableText READ availableText NOTIFY bukuPerpustakaanChanged)
    Q_PROPERTY(bool canBorrow READ canBorrow NOTIFY bukuPerpustakaanChanged)
    // "(" the rental price in tokens " Token)".
    Q_PROPERTY(QString rentText READ rentText NOTIFY bukuPerpustakaanChanged)
    // The entry as the wishlist button reads it; an empty item when there is no entry.
    Q_PROPERTY(QVariant wishlistItem READ wishlistItem NOTIFY entryChanged)
    Q_PROPERTY(bool isInCollection READ isInCollection NOTIFY isInCollectionChanged)
    Q_PROPERTY(
        BookController::ReadOption selectedOption READ selectedOption NOTIFY selectedOptionChanged)
    Q_PROPERTY(FormStatus submitStatus READ submitStatus NOTIFY submitStateChanged)
    // The member's balance as the profile holds it, "0" without one.
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY balanceChanged)

public:
    // How the member wants the book: "Pinjam" (free) or "Sewa" (tokens); none chosen yet.
    enum class ReadOption { None, Borrow, Rent };
    Q_ENUM(ReadOption)

    static inline const QString kLoadFailed = QStringLiteral("Terjadi kesalahan");
    static inline const QString kAdded = QStringLiteral("Buku berhasil ditambahkan ke Koleksi!");
    // A short pause before a borrowing or rental goes out, so a second thought can still stop
    // a tap that was not meant (the options no longer react during it).
    static constexpr int kSubmitPauseMs = 1000;

    // Without a navigator, the application's own.
    explicit BookController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // Takes the route's argument (unless one was handed in) and loads the book.
    void onInit() override;
    void setRouteArgument(const QVariant &argument);
    QCoro::Task<> load();

    Q_INVOKABLE void showOptions();
    Q_INVOKABLE void closeOptions();
    // A tap on an option of the sheet.
    Q_INVOKABLE void chooseOption(BookController::ReadOption option);
    Q_INVOKABLE void submitOption();
    QCoro::Task<> submit();
    QCoro::Task<bool> pinjamBuku();
    QCoro::Task<bool> sewaBuku();
    // "/read" with the whole book, or its sample.
    Q_INVOKABLE void readBook();
    Q_INVOKABLE void readSample();

    [[nodiscard]] const std::optional<api::buku_perpustakaan::Payload> &entry() const {
        return m_entry;
    }
    [[nodiscard]] const std::optional<api::buku_perpustakaan::BukuPerpustakaan> &
    bukuPerpustakaan() const {
        return m_buku;
    }
    [[nodiscard]] bool hasBook() const { return m_buku.has_value(); }
    [[nodiscard]] QString judul() const;
    [[nodiscard]] QString penulis() const;
    [[nodiscard]] QString sinopsis() const;
    [[nodiscard]] QString sampulId() const;
    // The facts as maps of "label" and "value".
    [[nodiscard]] QVariantList facts() const;
    [[nodiscard]] PagedListModel *factList() const { return m_facts; }
    [[nodiscard]] QString penerbitNama() const;
    [[nodiscard]] QString tahunTerbit() const;
    [[nodiscard]] int jumlahSiapPinjam() const;
    [[nodiscard]] QString availableText() const;
    [[nodiscard]] bool canBorrow() const { return jumlahSiapPinjam() > 0; }
    [[nodiscard]] QString rentText() const;
    [[nodiscard]] QVariant wishlistItem() const { return m_wishlistItem; }
    [[nodiscard]] bool isInCollection() const { return m_inCollection; }
    [[nodiscard]] ReadOption selectedOption() const { return m_selected; }
    [[nodiscard]] FormStatus submitStatus() const { return m_submitStatus.value(); }
    [[nodiscard]] int submitState() const { return m_submitStatus.state(); }
    [[nodiscard]] QString balanceText() const;

signals:
    void entryChanged();
    void bukuPerpustakaanChanged();
    void isInCollectionChanged();
    void selectedOptionChanged();
    void submitStateChanged();
    void balanceChanged();

private:
    [[nodiscard]] QString bukuId() const;
    [[nodiscard]] QVariantMap readArgument() const;
    QCoro::Task<bool> checkCollection();
    // What a borrowing or a rental that went through leads to.
    QCoro::Task<> acquired();
    void setSubmitState(int state);
    void setInCollection();

    QVariant m_argument;
    bool m_argumentGiven = false;
    std::optional<api::buku_perpustakaan::Payload> m_entry;
    std::optional<api::buku_perpustakaan::BukuPerpustakaan> m_buku;
    QVariant m_wishlistItem;
    bool m_inCollection = false;
    ReadOption m_selected = ReadOption::None;
    PagedListModel *m_facts;
    FormStatusField m_submitStatus{[this] { emit submitStateChanged(); }};
};
