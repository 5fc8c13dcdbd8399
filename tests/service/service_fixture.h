#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace svctest {

using json = nlohmann::ordered_json;

struct Reply {
    int status = 0; // 0: no answer at all
    json body;      // null when the body is not JSON
    std::string raw;
    std::string contentType;
    std::map<std::string, std::string> headers; // names in lower case

    [[nodiscard]] std::string message() const;
    // A response header by name (any case), empty when absent.
    [[nodiscard]] std::string header(const std::string &name) const;
    [[nodiscard]] const json &result() const;
};

// SHA-256 hex of the text, as the client sends passwords.
[[nodiscard]] std::string digest(const std::string &text);
[[nodiscard]] QString qs(const std::string &s);
// Values read from the service's answers. A key that is absent, null or of another type reads as
// nothing ("" and -1), so a bad answer fails a check that shows what came instead of ending the
// run.
[[nodiscard]] QString textAt(const json &object, const char *key);
[[nodiscard]] qint64 intAt(const json &object, const char *key);

inline constexpr const char *kPassword = "Baca#2024";

// Path of the toravi-service program under test.
[[nodiscard]] QString serviceBinary();

// One toravi-service process on a free loopback port with its own temporary data folder.
class Service {
public:
    // Starts and waits until it listens; false (with the reason in error()) otherwise.
    bool start(const QStringList &extraArgs = {});
    void stop();
    // Stops and starts again on the same data folder.
    bool restart(const QStringList &extraArgs = {});
    // Everything the service wrote to its log (stderr) so far.
    [[nodiscard]] QString log() const;
    ~Service() { stop(); }

    [[nodiscard]] int port() const { return m_port; }
    // The service's process id; 0 when it does not run.
    [[nodiscard]] qint64 pid() const { return m_proc ? m_proc->processId() : 0; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] QString dataDir() const {
        return m_dir ? m_dir->path() + QStringLiteral("/data") : QString();
    }
    [[nodiscard]] QString logPath() const {
        return m_dir ? m_dir->path() + QStringLiteral("/service.log") : QString();
    }

    Reply get(const std::string &path, const std::string &token = {},
              const std::map<std::string, std::string> &query = {}) const;
    Reply post(const std::string &path, const std::optional<json> &body = std::nullopt,
               const std::string &token = {}) const;
    Reply postRaw(const std::string &path, const std::string &body,
                  const std::string &token = {}) const;
    Reply patch(const std::string &path, const json &body, const std::string &token = {}) const;
    Reply del(const std::string &path, const std::optional<json> &body,
              const std::string &token = {}) const;

    // The library record by code, and a signed-in session of a demo member in it.
    [[nodiscard]] std::string libraryId(const std::string &kode) const;
    struct Session {
        std::string access;
        std::string refresh;
        std::string userId;
        std::string libraryId;
        json user;
    };
    [[nodiscard]] std::optional<Session> login(const std::string &username, const std::string &kode,
                                               const std::string &password = kPassword) const;

    // Changes the running service's database behind its back, for states no endpoint creates
    // (a library that is switched off). Returns false when the statement fails.
    bool sql(const std::string &statement) const;

    // Every entry of a library's catalogue, walking the pages.
    [[nodiscard]] json allEntries(const std::string &libId, const std::string &token) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_proc;
    int m_port = 0;
    QString m_error;
};

} // namespace svctest
