#pragma once

#include "presentation/reader/reader_book.h"
#include "reader/book_files.h"
#include "reader/reader_clock.h"
#include "shared/download_watch.h"
#include "sql/books/model_buku_sql.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPdfDocument;

// The book a reader shows: its record, its PDF in the cache folder (downloaded once, checked
// before use) and its local row for the member. It says what the viewer area shows while
// there is no PDF, and, on the last day of the member's access, how much time is left.
class OpenedBook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reader opens its book")
    Q_PROPERTY(bool hasBook READ hasBook NOTIFY bookChanged)
    Q_PROPERTY(bool isSample READ isSample NOTIFY isSampleChanged)
    Q_PROPERTY(int sampleLimit READ sampleLimit CONSTANT)
    Q_PROPERTY(QString titleText READ titleText NOTIFY bookChanged)
    Q_PROPERTY(QString authorText READ authorText NOTIFY bookChanged)
    Q_PROPERTY(QString pagesText READ pagesText NOTIFY bookChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY isDownloadingChanged)
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY downloadProgressChanged)
    Q_PROPERTY(bool bookNotFound READ bookNotFound NOTIFY bookNotFoundChanged)
    // What went wrong while fetching the PDF; empty when nothing did. Offered with "Coba Lagi".
    Q_PROPERTY(QString loadError READ loadError NOTIFY loadErrorChanged)
    // The text of the viewer area while there is no PDF to show.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)
    // The time left ("3j 25m") when the member's access to this book ends today, as the
    // collection last told the local row; empty otherwise.
    Q_PROPERTY(QString timeLeftText READ timeLeftText NOTIFY timeLeftTextChanged)
    // The member's access to the book has ended ("Masa pinjam habis"); never for a sample.
    Q_PROPERTY(bool accessEnded READ accessEnded NOTIFY accessEndedChanged)
    Q_PROPERTY(QString accessEndedText READ accessEndedText CONSTANT)

public:
    // The last page a sample may show.
    static constexpr int kSampleLimit = 10;
    // A new row lets the member read for this long until the collection says otherwise.
    static constexpr qint64 kRowExpirySeconds = 604800;

    static const QString kTextNotFound;
    static const QString kTextLoading;
    static const QString kTextFailed;
    static const QString kTextConnection;
    static const QString kTextNotAPdf;
    // A download stopped by its size limit or its deadline.
    static const QString kTextTooLarge;
    static const QString kTextTooSlow;
    // The service sent fewer pages than the book has: the member's access has ended.
    static const QString kTextOnlySample;

    // What became of a record the reader fetched.
    enum class Taken {
        Kept,           // the row is written (or, for a sample, read)
        WithoutFile,    // its id cannot name a file: the book cannot be shown
        DatabaseFailed, // the local database failed: the opening stops here
    };

    explicit OpenedBook(ReaderClock *clock, QObject *parent = nullptr);
    ~OpenedBook() override;

    // Where the PDFs go (the application's cache folder unless given).
    void setCacheFolder(const QString &folder) { m_cacheFolder = folder; }
    [[nodiscard]] QString cacheFolder() const { return m_cacheFolder; }
    // How far a PDF download may go; unless given, what the book's page count allows.
    void setDownloadBounds(DownloadBounds bounds) { m_downloadBounds = bounds; }
    // The member the local row and the starred pages are filed under.
    void setMemberId(const QString &memberId) { m_memberId = memberId; }
    [[nodiscard]] QString memberId() const { return m_memberId; }
    void setSample(bool sample);
    // What the viewer area says when there is no book to show.
    void setNotFoundText(const QString &text);

    // Keeps the record, then creates or updates its local row (a sample's row is only read).
    Taken take(ReaderBook record);
    // The furthest page of the row of `bookId` for the member; 1 without a row, nothing on a
    // database error.
    [[nodiscard]] std::optional<int> getLastPageSeen(const QString &bookId) const;
    // Writes the furthest page (at most the book's last) and the reading state to the row;
    // false on a database error.
    bool saveFurthestPage(int furthest, int currentPage);
    // The page on screen when the member last left the book; 1 before the first reading.
    [[nodiscard]] int pageShown() const;
    // Keeps `page` as the page on screen, at once: a reader killed a moment later reopens there.
    bool savePageShown(int page);

    // The path of the PDF, downloaded when the cache folder does not hold a readable one.
    QCoro::Task<std::optional<QString>> downloadPdf();
    // The path of the PDF already on this device, checked; never downloaded.
    QCoro::Task<std::optional<QString>> localPdf();
    // The document the last check of the PDF loaded, for the viewer to show without loading
    // the file again; null when there is none. It is handed over once.
    std::shared_ptr<QPdfDocument> takeDocument();
    // The viewer could not open the file at `path`: it goes, and the member is told.
    void refuseFile(const QString &path);
    // Stops a download under way; nothing of it is kept. The reader is left.
    void cancelDownload();

    [[nodiscard]] const std::optional<ReaderBook> &record() const { return m_book; }
    [[nodiscard]] bool hasBook() const { return m_book.has_value(); }
    // The book's id, empty without a book: the key of its row, its files and its stars.
    [[nodiscard]] QString id() const;
    [[nodiscard]] bool isSample() const { return m_isSample; }
    [[nodiscard]] int sampleLimit() const { return kSampleLimit; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString authorText() const;
    [[nodiscard]] QString pagesText() const;
    [[nodiscard]] bool isDownloading() const { return m_isDownloading; }
    [[nodiscard]] double downloadProgress() const { return m_downloadProgress; }
    [[nodiscard]] bool bookNotFound() const { return m_bookNotFound; }
    [[nodiscard]] QString loadError() const { return m_loadError; }
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] QString timeLeftText() const { return m_timeLeftText; }
    [[nodiscard]] bool accessEnded() const { return m_accessEnded; }
    [[nodiscard]] static QString accessEndedText();
    // Where this book's PDF is (or will be) kept; empty when the book has no usable id.
    [[nodiscard]] QString bookPath() const { return m_bookPath; }

    // Computes the time left and whether the access has ended again (the page clock's tick).
    void updateTimeLeft();

signals:
    void bookChanged();
    void isSampleChanged();
    void isDownloadingChanged();
    void downloadProgressChanged();
    void bookNotFoundChanged();
    void loadErrorChanged();
    void emptyTextChanged();
    void timeLeftTextChanged();
    void accessEndedChanged();
    // The access ended while the book was open (not when it had already ended at opening).
    void accessRanOut();

private:
    [[nodiscard]] bool writeRow(const QString &id);
    // A file kept under the name the row gives (an older name) takes the book's own name.
    void adoptStoredFile();
    // A whole book's file with fewer pages than the book has is the sample the service sends
    // after access ended: it is filed as the sample and never taken for the book.
    [[nodiscard]] bool isCutShort(const BookFiles::PdfCheck &check) const;
    void fileAsSample(const QString &path);
    void setDownloading(bool on);
    void setDownloadProgress(double value);
    void setBookNotFound(bool on);
    void setLoadError(const QString &text);

    ReaderClock *m_clock;
    QString m_cacheFolder;
    std::optional<DownloadBounds> m_downloadBounds;
    // Cancels the download under way, if any.
    std::optional<CancelToken> m_downloadCancel;
    QString m_memberId;
    QString m_bookPath;
    QString m_notFoundText = kTextNotFound;
    std::optional<ReaderBook> m_book;
    // The book's local row as the opening found it.
    std::optional<ModelBukuSql> m_row;
    bool m_isSample = false;
    bool m_isDownloading = false;
    double m_downloadProgress = 0;
    bool m_bookNotFound = false;
    QString m_loadError;
    QString m_timeLeftText;
    std::shared_ptr<QPdfDocument> m_document;
    bool m_accessEnded = false;
    // The access of the row as the opening found it is known: a later end is news.
    bool m_accessKnown = false;
};
