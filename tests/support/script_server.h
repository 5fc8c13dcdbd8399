#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <functional>
#include <utility>

class QTcpSocket;
class ScriptTcpServer;

// A small HTTP/1.1 server on 127.0.0.1 (a free port) whose answers the test writes, for
// exercising the API client against a real socket.
//
// Script what a path answers (the path as it arrives, percent-encoded, without the query):
//
//     server.on("/faq", ScriptServer::Reply::json(200, {{"result", {}}}));
//     server.onSequence("/book", {Reply::json(401, {{"message", "Akses token expired"}}),
//                                 Reply::json(200, {{"result", {{"id", "b1"}}}})});
//     server.onHandler("/auth/refresh", [](const ScriptServer::Request &r) { ... });
//
// A Reply can wait before answering, drop the connection unanswered, cut its body short, stall
// half-way or redirect. Every request is recorded (method, path, query, headers, body exactly as
// received) in arrival order, so tests can compare what the client sent byte for byte.
// Paths without a script answer 404 {"message": "not scripted"}.
class ScriptServer : public QObject {
    Q_OBJECT

public:
    using Header = std::pair<QByteArray, QByteArray>;

    struct Reply {
        enum class Ending {
            Complete, // the whole answer
            Drop,     // close the connection without any answer
            CutShort, // announce the full Content-Length, send half the body, close
            Stall,    // send the headers and half the body, then nothing more
        };

        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QList<Header> headers; // extra headers, sent as given
        int delayMs = 0;       // wait before answering
        Ending ending = Ending::Complete;
        // false: no Content-Length; the body ends when the connection closes.
        bool sendContentLength = true;

        static Reply json(int status, const nlohmann::ordered_json &body);
        static Reply text(int status, QByteArray body, QByteArray contentType = "text/plain");
        static Reply redirect(int status, QByteArray location);
        Reply &delayed(int ms) {
            delayMs = ms;
            return *this;
        }
        Reply &endingWith(Ending e) {
            ending = e;
            return *this;
        }
    };

    struct Request {
        QByteArray method;
        QByteArray target; // as on the request line
        QByteArray path;   // target without the query, still percent-encoded
        QByteArray query;  // raw query, without "?"
        QList<Header> headers;
        QByteArray body;

        // Case-insensitive; empty when absent.
        [[nodiscard]] QByteArray header(const QByteArray &name) const;
        [[nodiscard]] bool hasHeader(const QByteArray &name) const;
        [[nodiscard]] QUrlQuery queryItems() const;
        // The body as JSON (discarded when it is not JSON).
        [[nodiscard]] nlohmann::ordered_json json() const;
    };

    using Handler = std::function<Reply(const Request &)>;

    explicit ScriptServer(QObject *parent = nullptr);
    ~ScriptServer() override;

    // Speaks TLS with this certificate and key from now on (PEM files). False when they cannot
    // be loaded or the platform has no TLS.
    bool useTls(const QString &certificatePath, const QString &keyPath);

    [[nodiscard]] quint16 port() const;
    // "http://127.0.0.1:<port>" ("https://" once TLS is on)
    [[nodiscard]] QString url() const;
    [[nodiscard]] QString urlOf(const QString &path) const { return url() + path; }

    void on(const QByteArray &path, Reply reply);
    // One reply per request in order; the last one answers every later request.
    void onSequence(const QByteArray &path, QList<Reply> replies);
    void onHandler(const QByteArray &path, Handler handler);
    // Answers paths without a script.
    void setFallback(Handler handler) { m_fallback = std::move(handler); }

    // Holds the answers to `path` open: its requests are recorded as they arrive, but what they
    // are answered is decided, and sent, only at release(path), in arrival order.
    void hold(const QByteArray &path);
    void release(const QByteArray &path);

    [[nodiscard]] const QList<Request> &requests() const { return m_requests; }
    // Requests to `path` whose connection the client closed before they were answered, as a
    // client does when it stops waiting for an answer.
    [[nodiscard]] int closedUnanswered(const QByteArray &path) const {
        return m_closedUnanswered.value(path);
    }
    [[nodiscard]] QList<Request> requestsTo(const QByteArray &path) const;
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived();

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Reply &reply);
    // Answers now, or after the reply's delay.
    void answerWith(QTcpSocket *socket, const Reply &reply);
    Reply replyFor(const Request &request);

    ScriptTcpServer *m_server;
    QMap<QByteArray, Handler> m_handlers;
    QMap<QByteArray, QList<Reply>> m_sequences;
    Handler m_fallback;
    QList<Request> m_requests;
    QList<QByteArray> m_held;
    QList<std::pair<QPointer<QTcpSocket>, Request>> m_waiting;
    QHash<QByteArray, int> m_closedUnanswered;
};
