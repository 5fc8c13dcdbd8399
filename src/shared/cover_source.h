#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class CoverCache;

// The local file of a book's cover for an Image, from the cover cache:
//
//     CoverSource { id: coverSource; sampulId: root.sampulId }
//     Image { source: coverSource.url }
//
// `url` is empty until the cover is on disk and again as soon as the id changes, so an Image
// never goes on showing the cover of the book it showed before; when the cover cannot be had,
// `url` stays empty and `status` is Error.
//
// Pictures known by their address (banners, logos, category icons) set `address` instead: the
// address of a public asset of the service goes through the cache like a cover; any other address
// (a picture of the application, a file) is handed on as it is.
class CoverSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sampulId READ sampulId WRITE setSampulId NOTIFY sampulIdChanged)
    Q_PROPERTY(QUrl address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit CoverSource(QObject *parent = nullptr);
    ~CoverSource() override;

    [[nodiscard]] QString sampulId() const { return m_sampulId; }
    void setSampulId(const QString &id);
    [[nodiscard]] QUrl address() const { return m_address; }
    void setAddress(const QUrl &address);
    [[nodiscard]] QUrl url() const { return m_url; }
    [[nodiscard]] Status status() const { return m_status; }

signals:
    void sampulIdChanged();
    void addressChanged();
    void urlChanged();
    void statusChanged();

private:
    void follow(const QString &id);
    void release();
    void onSettled(const QString &id, bool ok);
    void show(const QUrl &url, Status status);

    QString m_sampulId;
    QUrl m_address;
    // The id registered with m_cache, when one is.
    QString m_wanted;
    QPointer<CoverCache> m_cache;
    QMetaObject::Connection m_settledConnection;
    QUrl m_url;
    Status m_status = Null;
};
