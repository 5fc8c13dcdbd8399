#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// What the readers ask of the controllers that the whole application shares: the signed-in
// member's id, which the profile holds, and a reload of the collection after the reader changed
// a local book row. The profile and collection controllers plug themselves in here when they
// are made; until then the member's id is the one stored at sign-in ("idUser") and a reload
// does nothing. Tests hand a reader their own peers.
struct ReaderPeers {
    // The profile's member id, once a profile has arrived.
    std::function<std::optional<QString>()> profileMemberId;
    // The collection's opening step: fetch it again and synchronise the local rows.
    std::function<QCoro::Task<>()> reloadCollection;

    // The member id the reader files rows and stars under.
    QCoro::Task<QString> memberId() const;
    QCoro::Task<> reload() const;

    static ReaderPeers &application();
};
