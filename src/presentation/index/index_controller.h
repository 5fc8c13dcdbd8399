#pragma once

#include "api/hak_akses/hak_akses_model.h"
#include "api/perpustakaan/perpustakaan_model.h"
#include "presentation/index/category_list_model.h"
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
class IndexController : public Controller {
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
    // The libraries the member may switch to: roles "label" and "perpustakaanId".
    Q_PROPERTY(PagedListModel *libraryChoices READ libraryChoices CONSTANT)
    Q_PROPERTY(bool isBalanceVisible READ isBalanceVisible NOTIFY balanceChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY balanceChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY isLoadingMoreChanged)
    Q_PROPERTY(int promoPage READ promoPage NOTIFY promoPageChanged)
    Q_PROPERTY(FormStatus switchStatus READ switchStatus NOTIFY switchStateChanged)
    // The question of the switch dialog.
    Q_PROPERTY(QString switchQuestion READ switchQuestion NOTIFY switchQuestionChanged)
    // The tab shown by the frame.
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged)

public:
    static inline const QString kHiddenBalance = QStringLiteral("• • • •");
    static constexpr int kTabCount = 4;

    // Without a navigator, the application's own.
    explicit IndexController(Navigator *navigator = nullptr, QObject *parent = nullptr);
    ~IndexController() override;

    // The start-up; also what pulling the screen down runs.
    Q_INVOKABLE void onInit() override;
    QCoro::Task<> startUp();
    // Pull-to-refresh of the home screen: the start-up, then a fresh profile.
    Q_INVOKABLE void refreshAll();

    // The highlight list moved: at its very end, the next page of books on promotion.
    Q_INVOKABLE void loadMorePromo(qreal offset, qreal maxOffset);
    QCoro::Task<bool> fetchMorePromo();

    Q_INVOKABLE void toggleBalance();

    // An entry of the switch menu was chosen: the same library's name does nothing, another
    // asks for confirmation.
    Q_INVOKABLE void chooseLibrary(int row);
    // "Pindah" of the switch dialog.
    Q_INVOKABLE void confirmSwitch();
    // "Batal": closes the dialog, unless the switch is on its way.
    Q_INVOKABLE void cancelSwitch();
    QCoro::Task<bool> changeAccess(api::hak_akses::Perpustakaan perpustakaan);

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
    [[nodiscard]] PagedListModel *libraryChoices() const { return m_choices; }
    [[nodiscard]] bool isBalanceVisible() const { return m_balanceVisible; }
    [[nodiscard]] QString balanceText() const;
    [[nodiscard]] bool isLoadingMore() const;
    [[nodiscard]] int promoPage() const;
    [[nodiscard]] FormStatus switchStatus() const { return m_switchStatus.value(); }
    [[nodiscard]] int switchState() const { return m_switchStatus.state(); }
    [[nodiscard]] QString switchQuestion() const { return m_switchQuestion; }
    [[nodiscard]] int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);

signals:
    void perpustakaanChanged();
    void libraryFailedChanged();
    void bannerIdsChanged();
    void balanceChanged();
    void isLoadingMoreChanged();
    void promoPageChanged();
    void switchStateChanged();
    void switchQuestionChanged();
    void tabIndexChanged();

private:
    [[nodiscard]] QString catalogueId() const;
    void setPerpustakaan(std::optional<api::perpustakaan::Perpustakaan> perpustakaan);
    void setLibraryFailed(bool failed);
    void setBannerIds(QStringList ids);
    void setAllAccess(api::hak_akses::ModelAllAccess access);
    void setSwitchState(int state);
    // The requests that the start-up sends together; each applies its own answer.
    QCoro::Task<> fetchAllAccess(quint64 run);
    QCoro::Task<> fetchLibrary(quint64 run, QString kode);
    QCoro::Task<> fetchCategories(quint64 run, QString perpustakaanId);
    [[nodiscard]] bool isCurrentRun(quint64 run) const { return run == m_run; }


    std::optional<api::hak_akses::ModelLastAccess> m_lastAccess;
    std::optional<api::hak_akses::ModelCheckAccess> m_checkAccessResult;
    std::optional<api::hak_akses::ModelSetDefaultAccessRight> m_defaultAccessResult;
    std::optional<api::hak_akses::ModelAllAccess> m_allAccess;
    QList<api::hak_akses::Perpustakaan> m_choiceLibraries;
    std::optional<api::hak_akses::Perpustakaan> m_pendingSwitch;
    QStringList m_bannerIds;
    bool m_libraryFailed = false;

    CategoryListModel *m_categories;
    BookListModel *m_recommended;
    BookListModel *m_all;
    BookListModel *m_promo;
    PagedListModel *m_choices;

    bool m_balanceVisible = false;
    FormStatusField m_switchStatus{[this] { emit switchStateChanged(); }};
    QString m_switchQuestion;
    int m_tabIndex = 0;
    // Each start-up counts; the answers of one that a newer one replaced are dropped.
    quint64 m_run = 0;
};
