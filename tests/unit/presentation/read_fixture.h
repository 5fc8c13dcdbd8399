#pragma once

// What the reader tests share: a loopback server that serves books, copies and PDFs, a fresh
// local database, a cache folder, a fake clock and a member whose written rows are counted.

#include "../reader/fake_reader_clock.h"
#include "../reader/test_pdf.h"
#include "app/app_setup.h"
#include "scoped_database_home.h"
#include "session/session.h"
#include "sign_in_fixture.h"

#include <QFile>

namespace read_test {

using namespace signin_test;

inline QByteArray pdfBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline Reply pdfReply(const QByteArray &bytes) {
    return Reply::text(200, bytes, "application/pdf");
}

inline nlohmann::ordered_json bookJson(const char *id, std::optional<int> pages = 12,
                                       const char *asset = "pdf-1") {
    nlohmann::ordered_json b = {{"id", id}, {"judul", "Kisah Kancil"}, {"penulis", "Ani"}};
    if (pages)
        b["jumlahHalaman"] = *pages;
    if (asset)
        b["assetBukuId"] = asset;
    return b;
}

inline Reply result(const nlohmann::ordered_json &record) {
    return Reply::json(200, {{"result", record}});
}

// Names the member of the session ("u-1") and counts how often a screen told the others that
// it wrote one of the member's rows.
struct CountingPeers {
    int reloads = 0;
    explicit CountingPeers(Session *session) {
        api::auth::AuthProfile member;
        member.id = u"u-1"_s;
        session->setProfile(member);
        QObject::connect(session->localBooks(), &LocalBooks::changed, [this] { ++reloads; });
    }
};

} // namespace read_test
