#pragma once

#include "api/hak_akses/hak_akses_model.h"
#include "api/perpustakaan/perpustakaan_model.h"
#include "presentation/home/category_list_model.h"
#include "presentation/home/library_switch.h"
#include "shared/button_types.h"
#include "shared/form_status.h"
#include "shared/list/book_list_model.h"
#include "shell/controller.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class Navigator;

// The home screen. Its start-up checks the member's access, shows the default banners, then
// asks for the library (kept by the session for every screen), its books, its categories and
// the member's libraries all at once.
//
// Made with the tab frame and gone with it: a library switch or a sign-out clears the stack,
// and the next frame starts with a new controller that loads the library stored then.
class HomeController : public Controller {
    Q_OBJECT
    QML_ELEMENT

    // The screen body and the tab items show only while the library is known.
    Q_PROPERTY(bool hasLibrary READ hasLibrary NOTIFY perpustakaanChanged)
    Q_PROPERTY(QString libraryName READ libraryName NOTIFY perpustakaanChanged)
    Q_PROPERTY(QUrl logoUrl READ logoUrl NOTIFY perpustakaanChanged)
    // The library request failed: nothing but a way to try again can be shown.
    Q_PROPERTY(bool libraryFailed READ libraryFailed NOTIFY libraryFailedChanged)
    // Default banners first, then those of the library that are not among them.
    Q_PROPERTY(QStringList bannerIds READ bannerIds NOTIFY bannerIdsChanged)
    Q_PROPERTY(CategoryListModel *categories READ categories CONSTANT)
    Q_PROPERTY(BookListModel *recommendedBooks READ recommendedBooks CONSTANT)
    Q_PROPERTY(BookListModel *allBooks READ allBooks CONSTANT)
    Q_PROPERTY(BookListModel *promoBooks READ promoBooks CONSTANT)
    Q_PROPERTY(bool isBalanceVisible READ isBalanceVisible NOTIFY balanceChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY balanceChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY isLoadingMoreChanged)
    Q_PROPERTY(int promoPage READ promoPage NOTIFY promoPageChanged)
    // The switch to another of the member's libraries.
    Q_PROPERTY(LibrarySwitch *librarySwitch READ librarySwitch CONSTANT)
    // The tab shown by the frame.
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged)

public:
    static inline const QString kHiddenBalance = QStringLiteral("• • • •");
    static constexpr int kTabCount = 4;

    // Without a navigator, the application's own.
    explicit HomeController(Navigator *navigator = nullptr, QObject *parent = nullptr);
    ~HomeController() override;

    // The start-up; also what pulling the screen down runs.
    Q_INVOKABLE void onInit() override;
    QCoro::Task<> startUp();
    // Pull-to-refresh of the home screen: the start-up, then a fresh profile.
    Q_INVOKABLE void refreshAll();

    // The highlight list moved: at its very end, the next page of books on promotion.
    Q_INVOKABLE void loadMorePromo(qreal offset, qreal maxOffset);
    QCoro::Task<bool> fetchMorePromo();

    Q_INVOKABLE void toggleBalance();

    Q_INVOKABLE void showCategories();
    Q_INVOKABLE void showLargeBanner(int index);
    // A category cell: a category opens its list; from the sheet, the sheet closes first.
    Q_INVOKABLE void openCategory(const QVariant &category);
    Q_INVOKABLE void openBook(const QVariant &entry);
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void openToken();
    Q_INVOKABLE void openHighlight();
    Q_INVOKABLE void openRecommendations();
    Q_INVOKABLE void openAllBooks();

    [[nodiscard]] const std::optional<api::perpustakaan::Perpustakaan> &perpustakaan() const;
    [[nodiscard]] const std::optional<api::hak_akses::ModelLastAccess> &lastAccess() const {
        return m_lastAccess;
    }
    [[nodiscard]] const std::optional<api::hak_akses::ModelCheckAccess> &checkAccessResult() const {
        return m_checkAccessResult;
    }
    [[nodiscard]] const std::optional<api::hak_akses::ModelSetDefaultAccessRight> &
    defaultAccessResult() const {
        return m_defaultAccessResult;
    }
    [[nodiscard]] const std::optional<api::hak_akses::ModelAllAccess> &allAccess() const {
        return m_allAccess;
    }
    [[nodiscard]] bool hasLibrary() const { return perpustakaan().has_value(); }
    [[nodiscard]] QString libraryName() const;
    [[nodiscard]] QUrl logoUrl() const;
    [[nodiscard]] bool libraryFailed() const { return m_libraryFailed; }
    [[nodiscard]] QStringList bannerIds() const { return m_bannerIds; }
    [[nodiscard]] CategoryListModel *categories() const { return m_categories; }
    [[nodiscard]] BookListModel *recommendedBooks() const { return m_recommended; }
    [[nodiscard]] BookListModel *allBooks() const { return m_all; }
    [[nodiscard]] BookListModel *promoBooks() const { return m_promo; }
    [[nodiscard]] bool isBalanceVisible() const { return m_balanceVisible; }
    [[nodiscard]] QString balanceText() const;
    [[nodiscard]] bool isLoadingMore() const;
    [[nodiscard]] int promoPage() const;
    [[nodiscard]] LibrarySwitch *librarySwitch() const { return m_switch; }
    [[nodiscard]] int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);

signals:
    void perpustakaanChanged();
    void libraryFailedChanged();
    void bannerIdsChanged();
    void balanceChanged();
    void isLoadingMoreChanged();
    void promoPageChanged();
    void tabIndexChanged();

private:
    [[nodiscard]] QString catalogueId() const;
    void setPerpustakaan(std::optional<api::perpustakaan::Perpustakaan> perpustakaan);
    void setLibraryFailed(bool failed);
    void setBannerIds(QStringList ids);
    void setAllAccess(api::hak_akses::ModelAllAccess access);
    // The requests that the start-up sends together; each applies its own answer.
    QCoro::Task<> fetchAllAccess(quint64 run);
    QCoro::Task<> fetchLibrary(quint64 run, QString kode);
    QCoro::Task<> fetchCategories(quint64 run, QString perpustakaanId);
    [[nodiscard]] bool isCurrentRun(quint64 run) const { return run == m_run; }

    std::optional<api::hak_akses::ModelLastAccess> m_lastAccess;
    std::optional<api::hak_akses::ModelCheckAccess> m_checkAccessResult;
    std::optional<api::hak_akses::ModelSetDefaultAccessRight> m_defaultAccessResult;
    std::optional<api::hak_akses::ModelAllAccess> m_allAccess;
    QStringList m_bannerIds;
    bool m_libraryFailed = false;

    CategoryListModel *m_categories;
    BookListModel *m_recommended;
    BookListModel *m_all;
    BookListModel *m_promo;
    LibrarySwitch *m_switch;

    bool m_balanceVisible = false;
    int m_tabIndex = 0;
    // Each start-up counts; the answers of one that a newer one replaced are dropped.
    quint64 m_run = 0;
};
