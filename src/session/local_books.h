#pragma once

#include "api/koleksi/koleksi_model.h"
#include "sql/books/model_buku_sql.h"
#include "sql/db_result.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The member's books on this computer: the rows of the local database filed under the member,
// and the one place that writes the collection into them. Every screen that shows a local row
// (the collection's cards, the offline library, the readers) follows `changed`, so a row one
// screen writes is what the next one shows, whichever of them was opened first.
class LocalBooks : public QObject {
    Q_OBJECT

public:
    // A book whose end of access the service does not say is readable this long.
    static constexpr qint64 kDefaultAccessSeconds = 604800;

    struct CoverJob {
        QString assetId;
        QString path;
    };

    explicit LocalBooks(QObject *parent = nullptr);

    // The member the rows are read for; a new member drops the rows read for the last one.
    [[nodiscard]] QString memberId() const { return m_memberId; }
    void setMemberId(const QString &memberId);

    // The member's rows as last read; none before the first read (or after a failed one).
    [[nodiscard]] const std::optional<QList<ModelBukuSql>> &rows() const { return m_rows; }
    // Reads the member's rows again and tells the screens.
    DbResult<void> reload();
    // A screen wrote a row of the member: every other screen reads it again.
    void rowWritten();

    // Writes a page of the collection to the member's rows in one transaction: a new copy gets a
    // row (reading state empty, its cover named in `coverFolder`), a known one its end of access
    // and type. Nothing of the page is kept when the database fails. The covers still to fetch
    // are returned.
    DbResult<QList<CoverJob>> synchronize(const QList<api::koleksi::Payload> &entries,
                                          const QString &coverFolder, const QDateTime &now);
    // Fetches the covers one after the other; a cover that does not come is no loss.
    static QCoro::Task<> downloadCovers(QList<CoverJob> jobs, QString folder);

    // The member's rows and starred pages leave this computer (a shared computer after sign-out).
    DbResult<void> forgetMember(const QString &memberId);
    // One book of the current member leaves this computer, with its starred pages.
    DbResult<void> removeBook(const QString &idBuku);

signals:
    void changed();

private:
    QString m_memberId;
    std::optional<QList<ModelBukuSql>> m_rows;
};
