/*
 * Runs the service under test as a child process and talks to it over loopback HTTP. start
 * launches the binary on port 0 with its own data folder, then reads its standard output until a
 * "listening on" line gives the real port. get, postRaw, patch and del each open a fresh client on
 * that port and turn the answer into a Reply through toReply; post goes through postRaw.
 * libraryId, login and allEntries build on these requests, while sql opens the data folder's
 * database file directly, so start must have succeeded before any of them.
 */
#include "service_fixture.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cctype>

#ifdef __linux__
#include <csignal>
#include <sys/prctl.h>
#endif

#include <httplib.h>
#include <sodium.h>
#include <sqlite3.h>

namespace svctest {

std::string Reply::message() const {
    // Only a string "message" inside an object body counts; any other body or type gives an empty
    // string.
    if (body.is_object() && body.contains("message") && body["message"].is_string())
        return body["message"].get<std::string>();
    return {};
}

static std::string lower(std::string s) {
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Reply::header(const std::string &name) const {
    const auto it = headers.find(lower(name));
    return it == headers.end() ? std::string() : it->second;
}

const json &Reply::result() const {
    // result hands back a reference, so the case with no "result" needs a function-local static
    // null value rather than a temporary.
    static const json empty;
    if (body.is_object() && body.contains("result"))
        return body["result"];
    return empty;
}

std::string digest(const std::string &text) {
    unsigned char h[crypto_hash_sha256_BYTES];
    // The hex buffer holds two characters per hash byte plus the terminator, so the text is 64
    // lowercase hex digits.
    crypto_hash_sha256(h, reinterpret_cast<const unsigned char *>(text.data()), text.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, h, sizeof h);
    return hex;
}

QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

QString textAt(const json &object, const char *key) {
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? qs(it->get<std::string>()) : QString();
}

qint64 intAt(const json &object, const char *key) {
    if (!object.is_object())
        return -1;
    const auto it = object.find(key);
    // A whole number written as a float, such as 3.0, is not an integer here and so reads as -1.
    return it != object.end() && it->is_number_integer() ? it->get<qint64>() : -1;
}

QString serviceBinary() {
    return QStringLiteral(TORAVI_SERVICE_BIN);
}

bool Service::start(const QStringList &extraArgs) {
    // libsodium must be initialised before digest hashes anything; a repeated initialisation on
    // restart is harmless.
    if (sodium_init() < 0) {
        m_error = QStringLiteral("libsodium");
        return false;
    }
    // The temporary folder is kept once made, so restart reuses the same data folder and log file.
    if (!m_dir)
        m_dir = std::make_unique<QTemporaryDir>();
    m_proc = std::make_unique<QProcess>();
    m_proc->setProcessChannelMode(QProcess::SeparateChannels);
    // Standard error is appended to the log, so a restart adds to the earlier log. Standard output
    // stays on the pipe for the listening line.
    m_proc->setStandardErrorFile(logPath(), QIODevice::Append);
    // A test that aborts must not leave its service behind.
#ifdef __linux__
    m_proc->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    // Port 0 lets the service pick a free port; the real one is read back from its output.
    QStringList args = {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"),
                        dataDir()};
    args += extraArgs;
    m_proc->start(serviceBinary(), args);
    if (!m_proc->waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start: ") + m_proc->errorString();
        return false;
    }
    QDeadlineTimer deadline(20000);
    QByteArray out;
    while (!deadline.hasExpired()) {
        if (m_proc->canReadLine() || m_proc->waitForReadyRead(200)) {
            out += m_proc->readLine();
            const int at = out.indexOf("listening on ");
            // out gathers every line read so far. nl > at holds only once the whole listening line
            // has arrived.
            const int nl = out.indexOf('\n', at);
            if (at >= 0 && nl > at) {
                const QByteArray addr = out.mid(at + 13, nl - at - 13).trimmed();
                m_port = addr.mid(addr.lastIndexOf(':') + 1).toInt();
                return m_port > 0;
            }
        }
        // A service that exits before listening ends the wait at once instead of after 20 seconds.
        if (m_proc->state() == QProcess::NotRunning)
            break;
    }
    m_error = QStringLiteral("no \"listening on\" line: ") + QString::fromUtf8(out);
    return false;
}

bool Service::restart(const QStringList &extraArgs) {
    stop();
    return start(extraArgs);
}

QString Service::log() const {
    QFile f(logPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void Service::stop() {
    if (m_proc && m_proc->state() != QProcess::NotRunning) {
        m_proc->terminate();
        // A service that ignores terminate for 5 seconds is killed.
        if (!m_proc->waitForFinished(5000)) {
            m_proc->kill();
            m_proc->waitForFinished(2000);
        }
    }
    // Reset even when the process had already stopped, so pid() reads 0 afterwards.
    m_proc.reset();
}

static Reply toReply(const httplib::Result &r) {
    Reply out;
    // A failed connection leaves status 0 and a null body.
    if (!r)
        return out;
    out.status = r->status;
    out.raw = r->body;
    out.contentType = r->get_header_value("Content-Type");
    for (const auto &[name, value] : r->headers)
        out.headers[lower(name)] = value;
    // Parsing without exceptions yields a discarded value for a body that is not JSON, which
    // becomes null. Header names are lower-cased so header() can find them in any case.
    out.body = json::parse(r->body, nullptr, false);
    if (out.body.is_discarded())
        out.body = nullptr;
    return out;
}

static httplib::Headers headers(const std::string &token) {
    httplib::Headers h;
    // An empty token sends no Authorization header, as an unsigned-in client would.
    if (!token.empty())
        h.emplace("Authorization", "Bearer " + token);
    return h;
}

Reply Service::get(const std::string &path, const std::string &token,
                   const std::map<std::string, std::string> &query) const {
    httplib::Client cli("127.0.0.1", m_port);
    httplib::Params params(query.begin(), query.end());
    return toReply(cli.Get(path, params, headers(token)));
}

Reply Service::post(const std::string &path, const std::optional<json> &body,
                    const std::string &token) const {
    return postRaw(path, body ? body->dump() : std::string(), token);
}

Reply Service::postRaw(const std::string &path, const std::string &body,
                       const std::string &token) const {
    httplib::Client cli("127.0.0.1", m_port);
    return toReply(cli.Post(path, headers(token), body, "application/json"));
}

Reply Service::patch(const std::string &path, const json &body, const std::string &token) const {
    httplib::Client cli("127.0.0.1", m_port);
    return toReply(cli.Patch(path, headers(token), body.dump(), "application/json"));
}

Reply Service::del(const std::string &path, const std::optional<json> &body,
                   const std::string &token) const {
    httplib::Client cli("127.0.0.1", m_port);
    return toReply(
        cli.Delete(path, headers(token), body ? body->dump() : std::string(), "application/json"));
}

std::string Service::libraryId(const std::string &kode) const {
    const Reply r = get("/perpustakaan/" + kode);
    // An unknown code gives an empty id. login then still posts, with an empty library id.
    if (r.status != 200)
        return {};
    return r.result().value("id", std::string());
}

std::optional<Service::Session> Service::login(const std::string &username, const std::string &kode,
                                               const std::string &password) const {
    const std::string lib = libraryId(kode);
    const Reply r =
        post("/auth/login",
             json{{"username", username}, {"password", digest(password)}, {"idPerpustakaan", lib}});
    if (r.status != 200)
        return std::nullopt;
    const json &res = r.result();
    // A 200 answer is taken to carry token.accessToken, token.refreshToken and user.id as strings.
    // get throws on anything else.
    return Session{res["token"]["accessToken"].get<std::string>(),
                   res["token"]["refreshToken"].get<std::string>(),
                   res["user"]["id"].get<std::string>(), lib, res["user"]};
}

bool Service::sql(const std::string &statement) const {
    sqlite3 *db = nullptr;
    const std::string path = dataDir().toStdString() + "/toravi.db";
    // A handle may be allocated even when the open fails, so it is closed on that path too.
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // Waits up to 5 seconds while the running service holds a lock on the database.
    sqlite3_busy_timeout(db, 5000);
    const bool ok = sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

json Service::allEntries(const std::string &libId, const std::string &token) const {
    json all = json::array();
    // Pages start at 1, and the walk ends at the first error or empty payload, after at most 99
    // pages.
    for (int page = 1; page < 100; ++page) {
        const Reply r =
            get("/buku-perpustakaan/by-id/" + libId, token, {{"page", std::to_string(page)}});
        if (r.status != 200 || r.result()["payload"].empty())
            break;
        for (const auto &e : r.result()["payload"])
            all.push_back(e);
    }
    return all;
}

} // namespace svctest
