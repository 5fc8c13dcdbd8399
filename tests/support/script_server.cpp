/*
 * Serves scripted HTTP/1.1 answers on loopback, with TLS optional. Each socket's incoming bytes
 * build up in a dynamic property on that socket until a full header block and its Content-Length
 * body are present. Each parsed Request is recorded, then either parked while its path is held or
 * given a reply by replyFor. replyFor looks in per-path sequences, then per-path handlers, then
 * the fallback, then gives a 404 JSON. answer writes the status line and headers and ends the
 * exchange as the Reply's Ending says. A second property on each socket lists the paths still
 * unanswered, so a client disconnect can be counted per path.
 */
#include "script_server.h"

#include <QFile>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// Hands out plain sockets, or TLS sockets once a certificate is set.
class ScriptTcpServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;
    // Empty means plain TCP. Once useTls sets it, every later connection is wrapped in TLS with
    // this configuration.
    std::optional<QSslConfiguration> tls;

protected:
    // With TLS the server adopts the descriptor itself, so the socket gets its configuration
    // before it is queued and the server-side handshake starts. A descriptor it cannot adopt is
    // discarded.
    void incomingConnection(qintptr descriptor) override {
        if (!tls) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(*tls);
        addPendingConnection(socket);
        socket->startServerEncryption();
    }
};

namespace {

// Bytes received on a connection that do not yet form a whole request are kept on the socket under
// this property between readyRead calls.
const char *const kBufferProperty = "scriptServerBuffer";
// The paths of the requests on a connection not answered yet, oldest first.
const char *const kUnansweredProperty = "scriptServerUnanswered";

// Only the listed codes get their standard phrase; any other status, e.g. 429, goes out as "429
// Status".
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

ScriptServer::Reply ScriptServer::Reply::json(int status, const nlohmann::ordered_json &body) {
    Reply r;
    r.status = status;
    r.body = QByteArray::fromStdString(body.dump());
    return r;
}

ScriptServer::Reply ScriptServer::Reply::text(int status, QByteArray body, QByteArray contentType) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

// A redirect has no body and no Content-Type line; Location goes out as an extra header, followed
// by Content-Length: 0.
ScriptServer::Reply ScriptServer::Reply::redirect(int status, QByteArray location) {
    Reply r;
    r.status = status;
    r.contentType.clear();
    r.headers.append({"Location", std::move(location)});
    return r;
}

QByteArray ScriptServer::Request::header(const QByteArray &name) const {
    for (const auto &[n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool ScriptServer::Request::hasHeader(const QByteArray &name) const {
    for (const auto &[n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QUrlQuery ScriptServer::Request::queryItems() const {
    return QUrlQuery(QString::fromLatin1(query));
}

nlohmann::ordered_json ScriptServer::Request::json() const {
    // With exceptions off, a body that is not JSON (an empty one included) yields a discarded
    // value instead of throwing.
    return nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
}

ScriptServer::ScriptServer(QObject *parent)
    : QObject(parent)
    , m_server(new ScriptTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &ScriptServer::onConnection);
    // Port 0 lets the system pick a free port; if the server cannot listen, the test run ends at
    // once.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("ScriptServer cannot listen on loopback: %s", qPrintable(m_server->errorString()));
}

ScriptServer::~ScriptServer() = default;

bool ScriptServer::useTls(const QString &certificatePath, const QString &keyPath) {
    if (!QSslSocket::supportsSsl())
        return false;
    const auto certificates = QSslCertificate::fromPath(certificatePath);
    QFile keyFile(keyPath);
    if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly))
        return false;
    const QSslKey key(&keyFile, QSsl::Rsa);
    if (key.isNull())
        return false;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificates.first());
    config.setPrivateKey(key);
    m_server->tls = config;
    return true;
}

quint16 ScriptServer::port() const {
    return m_server->serverPort();
}

QString ScriptServer::url() const {
    return (m_server->tls ? QStringLiteral("https://127.0.0.1:")
                          : QStringLiteral("http://127.0.0.1:")) +
           QString::number(port());
}

// Each setter removes the path from the other map because replyFor checks sequences before
// handlers. The lambda returns the same captured reply every time.
void ScriptServer::on(const QByteArray &path, Reply reply) {
    m_sequences.remove(path);
    m_handlers.insert(path, [reply](const Request &) { return reply; });
}

void ScriptServer::onSequence(const QByteArray &path, QList<Reply> replies) {
    Q_ASSERT(!replies.isEmpty());
    m_handlers.remove(path);
    m_sequences.insert(path, std::move(replies));
}

void ScriptServer::onHandler(const QByteArray &path, Handler handler) {
    m_sequences.remove(path);
    m_handlers.insert(path, std::move(handler));
}

QList<ScriptServer::Request> ScriptServer::requestsTo(const QByteArray &path) const {
    QList<Request> matching;
    for (const auto &r : m_requests)
        if (r.path == path)
            matching.append(r);
    return matching;
}

void ScriptServer::onConnection() {
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        // A disconnect counts each path still listed as unanswered once; the list is then cleared
        // so nothing is counted twice.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            for (const QByteArray &path :
                 socket->property(kUnansweredProperty).value<QByteArrayList>())
                ++m_closedUnanswered[path];
            socket->setProperty(kUnansweredProperty, {});
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ScriptServer::onReadable(QTcpSocket *socket) {
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    for (;;) {
        // Each pass takes one complete request off the front of the buffer, so every request in
        // one read is handled; an incomplete one stays buffered.
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            break;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        const qsizetype question = request.target.indexOf('?');
        request.path = question < 0 ? request.target : request.target.left(question);
        request.query = question < 0 ? QByteArray() : request.target.mid(question + 1);
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            Header h{line.left(colon).trimmed(), line.mid(colon + 1).trimmed()};
            if (h.first.compare("Content-Length", Qt::CaseInsensitive) == 0)
                contentLength = h.second.toLongLong();
            request.headers.append(std::move(h));
        }
        const qsizetype bodyStart = headerEnd + 4;
        // Example: with headers ending at index 100 and Content-Length 20, bodyStart is 104 and
        // the loop waits until the buffer holds 124 bytes. The headers parsed so far are dropped
        // and parsed again on the next read.
        if (buffer.size() < bodyStart + contentLength)
            break;
        request.body = buffer.mid(bodyStart, contentLength);
        buffer.remove(0, bodyStart + contentLength);
        m_requests.append(request);
        socket->setProperty(
            kUnansweredProperty,
            QVariant::fromValue(socket->property(kUnansweredProperty).value<QByteArrayList>()
                                << request.path));
        // A held request is recorded and signalled, but its reply is chosen only at release, so
        // scripts changed in the meantime apply.
        if (m_held.contains(request.path)) {
            m_waiting.append({socket, request});
            emit requestReceived();
            continue;
        }
        // The reply is chosen, and a sequence advanced, before requestReceived is emitted. A slot
        // that rescripts the path therefore affects only later requests.
        const Reply reply = replyFor(request);
        emit requestReceived();
        answerWith(socket, reply);
    }
    socket->setProperty(kBufferProperty, buffer);
}

// The timer is parented to the socket and the QPointer is checked as well, so nothing is written
// to a socket that was deleted or disconnected during the delay.
void ScriptServer::answerWith(QTcpSocket *socket, const Reply &reply) {
    if (reply.delayMs > 0) {
        QPointer<QTcpSocket> target(socket);
        QTimer::singleShot(reply.delayMs, socket, [this, target, reply] {
            if (target && target->state() == QAbstractSocket::ConnectedState)
                answer(target, reply);
        });
    } else {
        answer(socket, reply);
    }
}

void ScriptServer::hold(const QByteArray &path) {
    if (!m_held.contains(path))
        m_held.append(path);
}

// Waiting requests for other paths go back in their original order. Those for this path are
// answered in arrival order, each with a reply chosen now. A socket that is gone or closed is
// skipped, so its sequence is not advanced.
void ScriptServer::release(const QByteArray &path) {
    m_held.removeAll(path);
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &[socket, request] : waiting) {
        if (request.path != path) {
            m_waiting.append({socket, request});
            continue;
        }
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            answerWith(socket, replyFor(request));
    }
}

// Example: a sequence A, B, C answers the first request with A, the second with B, and every later
// one with C, since the last reply is never taken off.
ScriptServer::Reply ScriptServer::replyFor(const Request &request) {
    if (auto it = m_sequences.find(request.path); it != m_sequences.end()) {
        if (it->size() > 1)
            return it->takeFirst();
        return it->first();
    }
    if (auto it = m_handlers.find(request.path); it != m_handlers.end())
        return (*it)(request);
    if (m_fallback)
        return m_fallback(request);
    return Reply::json(404, {{"message", "not scripted"}});
}

// The oldest unanswered path is cleared first, even for Drop, so a connection the server itself
// aborts is not counted as closed unanswered.
void ScriptServer::answer(QTcpSocket *socket, const Reply &reply) {
    using Ending = Reply::Ending;
    // A connection carries one request at a time: this answer is its oldest one's.
    QByteArrayList unanswered = socket->property(kUnansweredProperty).value<QByteArrayList>();
    if (!unanswered.isEmpty())
        unanswered.removeFirst();
    socket->setProperty(kUnansweredProperty, QVariant::fromValue(unanswered));
    if (reply.ending == Ending::Drop) {
        socket->abort();
        return;
    }
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // Without Content-Length the client can find the body's end only when the connection closes,
    // hence Connection: close and the disconnect after a complete body.
    if (reply.sendContentLength)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    else
        head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);
    switch (reply.ending) {
    case Ending::Complete:
        socket->write(reply.body);
        if (!reply.sendContentLength)
            socket->disconnectFromHost();
        break;
    case Ending::CutShort:
        // Integer halving: an 11-byte body sends 5 bytes while Content-Length still announced 11,
        // and an empty body sends nothing.
        socket->write(reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        break;
    case Ending::Stall:
        socket->write(reply.body.left(reply.body.size() / 2));
        // The half body is flushed now and the socket is left open, so the client waits for the
        // rest.
        socket->flush();
        break;
    case Ending::Drop:
        break;
    }
}
