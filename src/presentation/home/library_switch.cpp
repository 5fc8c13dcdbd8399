/*
 * Keeps the libraries the member holds granted access to as menu rows, asks before a switch and
 * hands the switch to the owner's runner. setAccess fills m_libraries and the choices model in the
 * same order, so a menu row is also an index into m_libraries. choose keeps the chosen library and
 * opens the dialog; confirm passes switchTo to m_start, and the Loading status keeps a second
 * press from starting another switch.
 */
#include "presentation/home/library_switch.h"

#include "session/session.h"
#include "shared/card_text.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QPointer>

using namespace Qt::StringLiterals;

LibrarySwitch::LibrarySwitch(Navigator *navigator, Session *session,
                             std::function<void(QCoro::Task<bool>)> start, QObject *parent)
    : QObject(parent)
    , m_navigator(navigator)
    , m_session(session)
    , m_start(std::move(start))
    , m_choices(new PagedListModel({"label", "perpustakaanId"}, this)) {
    m_choices->setPaged(false);
    m_status.setState(ButtonState::Enable);
}

void LibrarySwitch::setAccess(const api::hak_akses::ModelAllAccess &access) {
    m_libraries.clear();
    QList<PagedListModel::Row> rows;
    // Entries whose hakAkses is missing or false get no row, and rows and m_libraries stay aligned
    // index by index.
    for (const auto &entry : std::as_const(access.listAccess)) {
        if (!entry.hakAkses.value_or(false))
            continue;
        // A granted entry without a library still gets a row, holding an empty Perpustakaan; its
        // label is whatever CardText::orDash makes of an empty name.
        const api::hak_akses::Perpustakaan library =
            entry.perpustakaan.value_or(api::hak_akses::Perpustakaan{});
        m_libraries.append(library);
        rows.append(
            {CardText::orDash(library.nama.value_or(QString())), library.id.value_or(QString())});
    }
    m_choices->show(std::move(rows));
}

void LibrarySwitch::choose(int row) {
    if (row < 0 || row >= m_libraries.size())
        return;
    const api::hak_akses::Perpustakaan &chosen = m_libraries[row];
    // With no current library, currentName is an empty optional, so a chosen library without a
    // name compares equal and is not offered either.
    const auto &current = m_session->library();
    const std::optional<QString> currentName = current ? current->nama : std::optional<QString>();
    // Names, not ids, tell the current library: a library of the same name is not offered.
    if (chosen.nama == currentName)
        return;
    // A copy, so a later setAccess that rebuilds m_libraries leaves unchanged the library confirm
    // switches to.
    m_pending = chosen;
    m_question = u"Yakin ingin berpindah ke "_s + chosen.nama.value_or(u"-"_s) + u"?"_s;
    emit questionChanged();
    m_navigator->openDialog(Routes::homeSwitchDialog);
}

void LibrarySwitch::confirm() {
    // Nothing is pending before a choice, and while loading a second press is ignored.
    if (!m_pending || m_status.isLoading())
        return;
    m_start(switchTo(*m_pending));
}

void LibrarySwitch::cancel() {
    if (m_status.isLoading())
        return;
    if (m_navigator->currentName() == Routes::homeSwitchDialog)
        m_navigator->back();
}

QCoro::Task<bool> LibrarySwitch::switchTo(api::hak_akses::Perpustakaan library) {
    // The object can be destroyed during the await, so the pointer is checked before the status is
    // touched.
    QPointer<LibrarySwitch> self(this);
    m_status.setState(ButtonState::Loading);
    // On success the frame, and this part with it, goes: the start-up opens a new one.
    const bool switched = co_await m_session->switchLibrary(std::move(library));
    // Only a failure puts the button back to Enable; on success it stays Loading until the frame
    // goes.
    if (self && !switched)
        m_status.setState(ButtonState::Enable);
    co_return switched;
}
