/*
 * Sends HTTP requests for the client and reads their answers into HttpResult. send gives the
 * request to the interceptor's onRequest, runs transfer, and lets onError replace a failed result.
 * transfer resolves the URL, refuses unusable addresses and dot segments, and follows redirects by
 * hand, one transferOnce per hop, dropping Authorization on any hop outside the API origin.
 * transferOnce issues the request on the shared QNetworkAccessManager, keeps a timer that restarts
 * on progress, and buffers the body or streams it to a QSaveFile. It turns time-outs,
 * cancellation, local failures, transport errors and cut-short bodies into an unanswered result.
 */
#include "api/api_client.h"

#include "api/record/record.h"

#include "api/api_interceptor.h"
#include "api/api_log.h"
#include "api/api_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Only http and https are accepted, for the first address and for every redirect target.
bool isHttpScheme(const QUrl &url) {
    return url.scheme() == "http"_L1 || url.scheme() == "https"_L1;
}

bool sameOrigin(const QUrl &a, const QUrl &b) {
    return a.scheme() == b.scheme() && a.host() == b.host() &&
           a.port(a.scheme() == "https"_L1 ? 443 : 80) ==
               b.port(b.scheme() == "https"_L1 ? 443 : 80);
}

// The bearer token belongs to the configured API and to nobody else, whatever URL a request
// starts from or is sent on to.
bool isApiOrigin(const QUrl &url) {
    // An invalid base URL, or one without a host, matches nothing, so the bearer token is then
    // sent to no URL.
    const QUrl root(APIPath::baseUrl());
    return root.isValid() && !root.host().isEmpty() && sameOrigin(url, root);
}

bool readsOnly(const QByteArray &method) {
    return method == "GET" || method == "HEAD";
}

// Strings go in raw, null as an empty value, and anything else as its JSON text: 5 becomes "5" and
// true becomes "true".
QByteArray queryValue(const ordered_json &value) {
    if (value.is_string())
        return QByteArray::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QByteArray::fromStdString(value.dump());
}

// Failures below the HTTP layer: nothing the server said can be trusted to be complete.
bool isTransportError(QNetworkReply::NetworkError error) {
    // Relies on the order of Qt's NetworkError values: codes below ContentAccessDenied are its
    // network-layer and proxy errors. HTTP-level codes such as ContentNotFoundError are therefore
    // not transport errors, and the status attribute is read instead.
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

bool hasDotSegment(const QUrl &url) {
    // Segments are split after full decoding, so "%2E%2E" counts as "..". An empty segment from a
    // doubled slash is not a dot segment.
    const QStringList segments = url.path(QUrl::FullyDecoded).split(u'/');
    return segments.contains("."_L1) || segments.contains(".."_L1);
}

// Paths name what was asked without what was typed: a voucher code is as good as money.
QString loggablePath(const QUrl &url) {
    const QString path = url.path(QUrl::FullyEncoded);
    const auto redeem = "/voucher/redeem/"_L1;
    // /voucher/redeem/ABC12 is logged as /voucher/redeem/..., and other paths are logged
    // unchanged.
    return path.startsWith(redeem) ? redeem + u"..."_s : path;
}

} // namespace

// Names compare without case. Setting an existing name replaces its value in place, so setHeader
// never adds the same header twice.
void HttpRequest::setHeader(const QByteArray &name, const QByteArray &value) {
    for (auto &[n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    }
    headers.append({name, value});
}

// Returns empty when the header is missing, which cannot be told apart from an empty value.
QByteArray HttpRequest::header(const QByteArray &name) const {
    for (const auto &[n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

// One round trip: the result, plus the target when the answer was a redirect with a Location.
struct APIClient::Hop {
    HttpResult result;
    std::optional<QUrl> redirectTo;
};

APIClient *APIClient::instance() {
    // Created on first call as a child of the application object, with the interceptor installed
    // before the pointer is handed out.
    static APIClient *client = [] {
        auto *c = new APIClient(QCoreApplication::instance());
        c->setInterceptor(new APIInterceptor(c, c));
        return c;
    }();
    return client;
}

APIClient::APIClient(QObject *parent)
    : QObject(parent)
    , m_nam(new QNetworkAccessManager(this)) {
    // Redirects are followed by hand, so that the bearer header never follows a foreign one.
    m_nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

APIClient::~APIClient() = default;

void APIClient::setInterceptor(APIInterceptor *interceptor) {
    m_interceptor = interceptor;
}
APIInterceptor *APIClient::interceptor() const {
    return m_interceptor;
}

QUrl APIClient::resolve(const HttpRequest &request) const {
    const bool absolute =
        request.path.startsWith("http://"_L1) || request.path.startsWith("https://"_L1);
    QUrl url(absolute ? request.path : APIPath::baseUrl() + request.path);
    if (request.queryParameters && request.queryParameters->is_object() &&
        !request.queryParameters->empty()) {
        // Parameters are appended after any query already in the path. Keys and values are
        // percent-encoded here and the query is set in StrictMode, so {"q":"a b","n":2} adds
        // q=a%20b&n=2.
        QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
        for (const auto &[key, value] : request.queryParameters->items()) {
            if (!query.isEmpty())
                query += '&';
            query += QUrl::toPercentEncoding(QString::fromStdString(key)) + '=' +
                     QUrl::toPercentEncoding(QString::fromUtf8(queryValue(value)));
        }
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    return url;
}

// No answer becomes connectionError. A non-2xx answer keeps its status and its body as the error.
// A 2xx leaves error unset, with the file already committed by transferOnce.
QCoro::Task<APIResponse<NoRecord>> APIClient::download(APIParam<NoRecord> param, QString savePath,
                                                       std::optional<CancelToken> cancel) {
    HttpRequest req;
    req.path = std::move(param.path);
    req.queryParameters = std::move(param.queryParameters);
    req.onReceiveProgress = std::move(param.onReceiveProgress);
    req.cancelToken = std::move(cancel);
    req.savePath = std::move(savePath);
    const HttpResult result = co_await send(std::move(req));
    APIResponse<NoRecord> response;
    if (!result.responded) {
        response.error = ResponseStatus::connectionError;
    } else {
        response.statusCode = result.statusCode;
        if (!result.isSuccess())
            response.error = errorBody(result.body);
    }
    co_return response;
}

QCoro::Task<HttpResult> APIClient::send(HttpRequest request) {
    // The QPointers let the coroutine notice that the client or the interceptor was destroyed
    // while it was suspended, so neither is used after that.
    QPointer<APIClient> self(this);
    QPointer<APIInterceptor> interceptor = m_interceptor;
    if (interceptor)
        co_await interceptor->onRequest(request);
    HttpResult result = co_await transfer(request);
    // onError sees every non-success result, including one with no answer at all, and whatever it
    // returns replaces the original.
    if (!result.isSuccess() && interceptor)
        result = co_await interceptor->onError(request, result);
    if (self && result.isSuccess())
        emit self->serviceAnswered();
    co_return result;
}

QCoro::Task<HttpResult> APIClient::transfer(const HttpRequest &request) {
    // A request cancelled before it starts returns at once with responded false.
    if (request.cancelToken && request.cancelToken->isCancelled())
        co_return HttpResult{};
    QUrl url = resolve(request);
    if (!url.isValid() || !isHttpScheme(url) || url.host().isEmpty()) {
        qCWarning(lcApi) << "Refusing a request to an unusable address";
        co_return HttpResult{};
    }
    if (hasDotSegment(url)) {
        // QUrl decodes "%2E" and the path would be folded to another resource; a typed code of
        // dots names no library, so the request is not sent at all.
        qCWarning(lcApi) << "Refusing a path with a \".\" or \"..\" segment";
        co_return HttpResult{};
    }
    // The first URL is kept so that the redirect-limit message names where the request began.
    const QUrl origin = url;
    QByteArray method = request.method;
    std::optional<QByteArray> body;
    // The body is serialised once and reused on every hop that keeps it.
    if (request.data)
        body = QByteArray::fromStdString(request.data->dump());

    for (int redirects = 0;; ++redirects) {
        // Whether Authorization is sent is decided per hop, from that hop's URL.
        Hop hop = co_await transferOnce(request, url, method, body, isApiOrigin(url));
        if (!hop.redirectTo)
            co_return hop.result;
        const QUrl next = url.resolved(*hop.redirectTo);
        // The check runs once a redirect has arrived, so kMaxRedirects redirects are followed and
        // the next one fails the request.
        if (redirects >= kMaxRedirects) {
            qCWarning(lcApi) << "Too many redirects for" << loggablePath(origin);
            co_return HttpResult{};
        }
        // Besides http(s) only, a redirect may not step down from https to http.
        if (!next.isValid() || !isHttpScheme(next) ||
            (url.scheme() == "https"_L1 && next.scheme() == "http"_L1)) {
            qCWarning(lcApi) << "Refusing a redirect to" << next.scheme() << next.host();
            co_return HttpResult{};
        }
        // What a request sends (a refresh token, a password digest, a review) is meant for the
        // server it was addressed to; only a plain read may be taken elsewhere.
        if (!sameOrigin(next, url) && (!readsOnly(request.method) || body)) {
            qCWarning(lcApi) << "Refusing to follow a redirect of a" << request.method
                             << "request to another origin:" << next.host();
            co_return HttpResult{};
        }
        // 303 always, and 301 or 302 for anything but GET or HEAD, become a GET without body,
        // while 307 and 308 keep method and body. The origin check above uses the original method,
        // so a POST turned into a GET still may not leave its origin.
        const int status = hop.result.statusCode;
        if (status == 303 ||
            ((status == 301 || status == 302) && method != "GET" && method != "HEAD")) {
            method = "GET";
            body.reset();
        }
        url = next;
    }
}

QCoro::Task<APIClient::Hop> APIClient::transferOnce(const HttpRequest &request, QUrl url,
                                                    QByteArray method,
                                                    std::optional<QByteArray> body,
                                                    bool withAuthorization) {
    // The per-request attribute repeats the manager's manual policy, so Qt never follows a
    // Location by itself.
    QNetworkRequest nr(url);
    nr.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                    QNetworkRequest::ManualRedirectPolicy);
    // On hops outside the API origin, Authorization is skipped in any letter case, while all other
    // headers go to every hop.
    for (const auto &[name, value] : request.headers) {
        if (!withAuthorization && name.compare("Authorization", Qt::CaseInsensitive) == 0)
            continue;
        nr.setRawHeader(name, value);
    }
    if (body)
        nr.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    // A POST, PATCH or DELETE without data still announces its empty body: a peer that meets a
    // body-carrying method without a length waits for one until the time-out.
    const bool carriesBody = !readsOnly(method);
    QNetworkReply *reply = body          ? m_nam->sendCustomRequest(nr, method, *body)
                           : carriesBody ? m_nam->sendCustomRequest(nr, method, QByteArray())
                                         : m_nam->sendCustomRequest(nr, method);
    // Every connection below dies with `guard`, before this frame's locals do.
    auto guard = std::make_unique<QObject>();
    // One timer serves both phases: the connect limit runs until the request is sent. After that
    // the receive limit restarts on upload progress, header arrival and each non-empty chunk, so
    // only a stall aborts a slow but moving transfer.
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool cancelled = false;
    bool failedLocally = false;
    int status = 0;
    bool toFile = false;
    std::unique_ptr<QSaveFile> file;
    QByteArray buffer;
    qint64 received = 0;
    // -1 means the length is unknown, which turns off the cut-short check.
    qint64 total = -1;

    // Records why the reply was stopped and aborts it. Aborting finishes the reply, which ends the
    // await below.
    const auto fail = [&](bool *flag) {
        *flag = true;
        reply->abort();
    };
    QObject::connect(&timer, &QTimer::timeout, guard.get(), [&] { fail(&timedOut); });
    const auto waitForData = [&] { timer.start(m_timeouts.receive); };
    QObject::connect(reply, &QNetworkReply::requestSent, guard.get(), waitForData);
    QObject::connect(reply, &QNetworkReply::uploadProgress, guard.get(), waitForData);
    if (request.cancelToken)
        QObject::connect(request.cancelToken->signal(), &CancelSignal::cancelled, guard.get(),
                         [&] { fail(&cancelled); });

    QObject::connect(reply, &QNetworkReply::metaDataChanged, guard.get(), [&] {
        waitForData();
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Content-Length counts encoded bytes, so it is used only without a content encoding. With
        // gzip, total stays -1.
        total = (length.isValid() && (encoding.isEmpty() || encoding == "identity"))
                    ? length.toLongLong()
                    : -1;
        // Only a 2xx answer with a savePath streams to file. An error answer to a download is
        // buffered, so errorBody can read it.
        toFile = !request.savePath.isEmpty() && status >= 200 && status <= 299;
        // The file is opened only once, because metaDataChanged can fire more than once for a
        // reply.
        if (toFile && !file) {
            QDir().mkpath(QFileInfo(request.savePath).absolutePath());
            file = std::make_unique<QSaveFile>(request.savePath);
            if (!file->open(QIODevice::WriteOnly)) {
                qCWarning(lcApi) << "A download cannot be written:" << file->errorString();
                fail(&failedLocally);
            }
        }
    });
    const auto readBody = [&] {
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        waitForData();
        received += chunk.size();
        if (toFile && file) {
            if (file->write(chunk) != chunk.size()) {
                qCWarning(lcApi) << "A download cannot be written:" << file->errorString();
                fail(&failedLocally);
                return;
            }
        } else {
            buffer += chunk;
            // The size cap applies only to buffered bodies, so a download written to file is not
            // limited here.
            if (buffer.size() > kMaxBodyBytes) {
                qCWarning(lcApi) << "An answer exceeded" << kMaxBodyBytes << "bytes; dropped";
                fail(&failedLocally);
                return;
            }
        }
        // Progress counts only a body that is kept for the caller, so for a download it is not
        // reported while an error body is buffered.
        if (request.onReceiveProgress && (request.savePath.isEmpty() || toFile))
            request.onReceiveProgress(received, total);
    };
    QObject::connect(reply, &QNetworkReply::readyRead, guard.get(), readBody);

    timer.start(m_timeouts.connect);
    // finished may already have been emitted before this point, so it is awaited only while still
    // pending.
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    // Collects data that arrived after the last readyRead. It is skipped after an abort, where
    // that data is dropped.
    if (!timedOut && !cancelled && !failedLocally)
        readBody();
    timer.stop();
    // Destroying guard disconnects every lambda above before the locals they capture go away and
    // before the reply is scheduled for deletion.
    guard.reset();

    // Error, status and Location are read before deleteLater, while the reply is still valid.
    const auto error = reply->error();
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray location = reply->rawHeader("Location");
    reply->deleteLater();

    Hop hop;
    if (timedOut)
        qCInfo(lcApi) << "Request timed out:" << method << loggablePath(url);
    else if (cancelled)
        qCDebug(lcApi) << "Request cancelled:" << method << loggablePath(url);
    // Any failure returns a Hop with responded false. A partly written download is discarded
    // through cancelWriting, so savePath is left untouched.
    if (timedOut || cancelled || failedLocally || !statusAttribute.isValid() ||
        isTransportError(error)) {
        if (error != QNetworkReply::NoError && !timedOut && !cancelled && !failedLocally)
            qCInfo(lcApi) << "Request failed:" << method << loggablePath(url) << error;
        if (file)
            file->cancelWriting();
        co_return hop;
    }
    status = statusAttribute.toInt();
    // Content-Length 500 with 320 bytes received counts as no answer. 204 and 304 carry no body,
    // so their length is not checked.
    if (total >= 0 && received != total && status != 204 && status != 304) {
        // An error status is reported before its body arrives, so a connection closed half-way
        // through it does not show as an error of the reply.
        qCInfo(lcApi) << "Answer cut short:" << method << loggablePath(url);
        if (file)
            file->cancelWriting();
        co_return hop;
    }
    const bool isRedirect =
        status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    // A redirect status without a Location header is returned as an ordinary answer.
    if (isRedirect && !location.isEmpty()) {
        hop.result.statusCode = status;
        hop.redirectTo = QUrl::fromEncoded(location);
        co_return hop;
    }
    if (toFile) {
        if (!file) { // an empty body brings no data to open the file on
            QDir().mkpath(QFileInfo(request.savePath).absolutePath());
            file = std::make_unique<QSaveFile>(request.savePath);
            file->open(QIODevice::WriteOnly);
        }
        // commit moves the written data onto savePath. If that fails, the result stays unanswered.
        if (!file->commit()) {
            qCWarning(lcApi) << "A download cannot be saved:" << file->errorString();
            co_return hop;
        }
    }
    hop.result.responded = true;
    hop.result.statusCode = status;
    // For a streamed download the buffer is empty, so the body carries nothing.
    hop.result.body = std::move(buffer);
    co_return hop;
}
