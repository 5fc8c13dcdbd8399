#pragma once

// Answers of the sign-in endpoints, built from their parts, for the controller tests.

#include "script_server.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace auth_answers {

using json = nlohmann::ordered_json;
using Reply = ScriptServer::Reply;

inline json textOrNull(const std::optional<std::string> &v) {
    return v ? json(*v) : json(nullptr);
}

// A sign-in answer; an absent part is left out of the JSON, as a careless server would.
inline Reply login(const std::optional<std::string> &role, const std::optional<std::string> &access,
                   const std::optional<std::string> &refresh,
                   const std::optional<std::string> &libraryId) {
    json user = {{"id", "usr-7"}, {"username", "siswa"}};
    if (role)
        user["role"] = {{"nama", *role}};
    if (libraryId)
        user["perpustakaan"] = {{"id", *libraryId}, {"nama", "SMA Toravi"}};
    json token = json::object();
    if (access)
        token["accessToken"] = *access;
    if (refresh)
        token["refreshToken"] = *refresh;
    return Reply::json(200, {{"result", {{"user", user}, {"token", token}}}});
}

inline Reply message(int status, const char *text) {
    return Reply::json(status, {{"message", text}});
}

inline Reply dropped() {
    return Reply::json(200, json::object()).endingWith(Reply::Ending::Drop);
}

// The text of a JSON member, empty for anything else.
inline QString str(const json &v) {
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

inline Reply ok(json result) {
    return Reply::json(200, {{"result", std::move(result)}});
}

// The chosen library as the library screen hands it to the sign-in route.
// An invalid code leaves "kode" out.
inline QVariantMap library(const QVariant &kode = QStringLiteral("TORAVI01")) {
    QVariantMap logo{{QStringLiteral("id"), QStringLiteral("logo-1")}};
    QVariantMap m{{QStringLiteral("id"), QStringLiteral("lib-1")},
                  {QStringLiteral("nama"), QStringLiteral("SMA Toravi")},
                  {QStringLiteral("warnaDasar"), QStringLiteral("Zodedo")},
                  {QStringLiteral("assetLogo"), logo}};
    if (kode.isValid())
        m.insert(QStringLiteral("kode"), kode);
    return m;
}

} // namespace auth_answers
