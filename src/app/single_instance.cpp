/*
 * Keeps one running copy per data folder by means of a lock file and a local socket whose name is
 * derived from that folder. The constructor only prepares the lock and the name. acquire() takes
 * the lock and, on success, starts a server that emits activationRequested and answers "shown" to
 * each "activate" line. A later copy whose lock is taken calls notifyRunning() to send that line
 * and wait for the answer.
 */
#include "app/single_instance.h"

#include "app/startup_log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

// Each connect, write and read wait in notifyRunning() may take up to this long.
constexpr int kAnswerMs = 2000;
const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");

} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_lock(std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("instance.lock")))) {
    QDir().mkpath(folder);
    // The first 16 hex digits of the SHA-256 of the folder's absolute path, so the same folder
    // always gives the same name.
    const QByteArray digest =
        QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    m_serverName = QStringLiteral("velanto-toravi-") + QString::fromLatin1(digest);
    // A lock left by a crashed copy is taken over at once; a live copy keeps it.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() != QLockFile::LockFailedError)
            qCWarning(lcStartup) << "The instance lock cannot be written; running without it";
        // Only a lock held by a live copy refuses the start; any other lock error lets this copy
        // run without the lock.
        return m_lock->error() != QLockFile::LockFailedError;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a crashed copy would stop listen().
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) {
        qCWarning(lcStartup) << "A later start cannot reach this one:" << m_server->errorString();
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
                if (!peer->canReadLine())
                    return;
                // Lines are read up to 64 bytes; anything but the exact activate line gets no
                // answer and is disconnected.
                if (peer->readLine(64) == kActivate) {
                    emit activationRequested();
                    peer->write(kShown);
                    peer->flush();
                }
                peer->disconnectFromServer();
            });
        }
    });
    return true;
}

bool SingleInstance::notifyRunning() const {
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kAnswerMs))
        return false;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kAnswerMs))
            return false;
    return socket.readLine(64) == kShown;
}
