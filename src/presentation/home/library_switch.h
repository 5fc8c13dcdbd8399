#pragma once

#include "api/hak_akses/hak_akses_model.h"
#include "shared/form_status.h"
#include "shared/list/paged_list_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class Navigator;
class Session;

// The home screen's library switch: the member's other libraries in the app bar's menu, the
// question before a switch and the switch itself (the session writes it and starts over).
class LibrarySwitch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the home screen's controller")
    // The libraries the member may switch to: roles "label" and "perpustakaanId".
    Q_PROPERTY(PagedListModel *choices READ choices CONSTANT)
    Q_PROPERTY(FormStatus status READ status NOTIFY statusChanged)
    // The question of the switch dialog.
    Q_PROPERTY(QString question READ question NOTIFY questionChanged)

public:
    // `navigator` and `session` are the home screen's; `start` runs an operation of its owner.
    LibrarySwitch(Navigator *navigator, Session *session,
                  std::function<void(QCoro::Task<bool>)> start, QObject *parent);

    // The member's access rights, as the service lists them: those granted become the choices.
    void setAccess(const api::hak_akses::ModelAllAccess &access);

    // An entry of the menu was chosen: the same library's name does nothing, another asks for
    // confirmation.
    Q_INVOKABLE void choose(int row);
    // "Pindah" of the dialog.
    Q_INVOKABLE void confirm();
    // "Batal": closes the dialog, unless the switch is on its way.
    Q_INVOKABLE void cancel();
    QCoro::Task<bool> switchTo(api::hak_akses::Perpustakaan library);

    [[nodiscard]] PagedListModel *choices() const { return m_choices; }
    [[nodiscard]] FormStatus status() const { return m_status.value(); }
    [[nodiscard]] QString question() const { return m_question; }

signals:
    void statusChanged();
    void questionChanged();

private:
    Navigator *m_navigator;
    Session *m_session;
    std::function<void(QCoro::Task<bool>)> m_start;
    PagedListModel *m_choices;
    QList<api::hak_akses::Perpustakaan> m_libraries;
    std::optional<api::hak_akses::Perpustakaan> m_pending;
    FormStatusField m_status{[this] { emit statusChanged(); }};
    QString m_question;
};
