/*
 * Removes what a student leaves on a shared computer: every file directly in the books' folder, or
 * the files of one book row. It also picks the rows whose end time has passed. Each removal goes
 * through removeFile, which treats a missing path as already removed. Callers get a count of
 * failures instead of a stop at the first one.
 */
#include "session/shared_computer.h"

#include "config/settings.h"
#include "reader/book_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcShared, "toravi.shared")

bool removeFile(const QString &path) {
    // An empty path, or one with nothing at it, counts as done. A dangling link fails exists() but
    // is still a file to remove, hence the isSymLink check.
    if (path.isEmpty() || (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()))
        return true;
    if (QFile::remove(path))
        return true;
    qCWarning(lcShared).noquote() << "Could not remove" << QFileInfo(path).fileName();
    return false;
}
} // namespace

namespace SharedComputer {

bool isOn() {
    return Settings::instance()->sharedComputer();
}

int removeBookFiles(const QString &folder) {
    // QDir("") would stand for the current directory, so an empty name removes nothing.
    if (folder.isEmpty())
        return 0;
    int failed = 0;
    // Links are among them; removing one removes the link, not what it points at.
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files)
        if (!removeFile(file.absoluteFilePath()))
            ++failed;
    return failed;
}

int removeFilesOf(const ModelBukuSql &row, const QString &folder) {
    int failed = 0;
    QStringList paths;
    // Paths built from the id are added only for ids that pass isSafeId; the stored paths below
    // are checked on their own.
    if (BookFiles::isSafeId(row.idBuku)) {
        const QString whole = BookFiles::pdfPath(folder, row.idBuku, false);
        const QString sample = BookFiles::pdfPath(folder, row.idBuku, true);
        paths << whole << BookFiles::textCachePath(whole) << sample
              << BookFiles::textCachePath(sample)
              << BookFiles::coverPath(folder, row.idBuku)
              // rows written by older versions named the cover without its extension
              << folder + u"/"_s + row.idBuku;
    }
    // Only paths inside the folder: a row is data on disk, and a path in it steers nothing.
    const QString inside = QDir(folder).absolutePath() + u"/"_s;
    for (const std::optional<QString> &stored : {row.assetBukuPath, row.assetSampulPath}) {
        if (!stored || stored->isEmpty())
            continue;
        const QString path = QFileInfo(*stored).absoluteFilePath();
        // With folder "/c", inside is "/c/": "/c/x.pdf" passes, while "/c/sub/x.pdf" and
        // "/d/x.pdf" do not.
        if (path.startsWith(inside) && !path.mid(inside.size()).contains(u'/')) {
            paths << path << BookFiles::textCachePath(path);
        }
    }
    // A stored path can equal a built one; each file is tried once.
    paths.removeDuplicates();
    for (const QString &path : std::as_const(paths))
        if (!removeFile(path))
            ++failed;
    return failed;
}

QList<ModelBukuSql> ended(const QList<ModelBukuSql> &rows, const QDateTime &now) {
    QList<ModelBukuSql> out;
    // A row without a valid end time never ends, and an end equal to now is not yet past.
    for (const ModelBukuSql &row : rows)
        if (row.expired.dateTime.isValid() && row.expired.dateTime < now)
            out << row;
    return out;
}

} // namespace SharedComputer
