#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running copy of the application per user: a second start must not sign in, refresh or
// write tokens over those of the running one. The first start holds a lock file in the user's
// data folder and listens on a local socket; a later start finds the lock taken, asks the
// running copy to come to the front through the socket, and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `folder` holds the lock file; the socket's name is made from it, so two users (or two
    // test folders) never meet.
    explicit SingleInstance(const QString &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only running copy (it then listens for later ones).
    bool acquire();
    // From a later copy: asks the running one to show itself. True when it answered.
    bool notifyRunning() const;

    [[nodiscard]] QString serverName() const { return m_serverName; }

signals:
    // A later copy was started: bring the window to the front.
    void activationRequested();

private:
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
