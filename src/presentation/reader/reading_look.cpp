/*
 * Shows the pages in the member's colour mode by giving the viewer a tint, and keeps the mode per
 * member in one preference: a JSON object of member ids mapped to mode names, with Day stored as
 * no entry. load reads it when a reader opens. choose applies a mode at once and then rewrites the
 * stored object, keeping every other member's entry, and toggle and cycle run choose through
 * Controller::start. The colour getters give the reader's colours around the page for the current
 * mode, and paper passes white through the same tint the pages get.
 */
#include "presentation/reader/reading_look.h"

#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "reader/pdf_viewer_controller.h"
#include "shell/controller.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kNight = QStringLiteral("malam");
const QString kSepia = QStringLiteral("sepia");

PageTint tintOf(ReadingLook::Mode mode) {
    switch (mode) {
    case ReadingLook::Night:
        return PageTint::Night;
    case ReadingLook::Sepia:
        return PageTint::Sepia;
    case ReadingLook::Day:
        break;
    }
    return PageTint::Day;
}

} // namespace

ReadingLook::ReadingLook(PdfViewerController *viewer, QObject *parent)
    : QObject(parent)
    , m_viewer(viewer) {}

ReadingLook::Mode ReadingLook::modeIn(const QString &stored, const QString &memberId) {
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    // Invalid JSON, a non-object, a missing member or a non-string value all give an empty name,
    // which reads as Day.
    const QString name = doc.isObject() ? doc.object().value(memberId).toString() : QString();
    if (name == kNight)
        return Night;
    if (name == kSepia)
        return Sepia;
    return Day;
}

QString ReadingLook::withMode(const QString &stored, const QString &memberId, Mode mode) {
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    QJsonObject modes = doc.isObject() ? doc.object() : QJsonObject();
    if (mode == Day)
        modes.remove(memberId);
    else
        modes.insert(memberId, mode == Night ? kNight : kSepia);
    return QString::fromUtf8(QJsonDocument(modes).toJson(QJsonDocument::Compact));
}

QCoro::Task<> ReadingLook::load(QString memberId) {
    m_memberId = memberId;
    QPointer<ReadingLook> self(this);
    const std::optional<QString> stored =
        co_await SharedPreferencesManager::readPref<QString>(PrefKey::modeBaca);
    // The look may be destroyed while the preference is read; the guard keeps the result from
    // reaching it.
    if (self)
        self->apply(modeIn(stored.value_or(QString()), memberId));
}

QCoro::Task<bool> ReadingLook::choose(Mode mode) {
    apply(mode);
    // Another member's choice in the same store is kept as it is.
    const QString memberId = m_memberId;
    const std::optional<QString> stored =
        co_await SharedPreferencesManager::readPref<QString>(PrefKey::modeBaca);
    co_return co_await SharedPreferencesManager::writePref(
        PrefKey::modeBaca, withMode(stored.value_or(QString()), memberId, mode));
}

void ReadingLook::toggle(Mode mode) {
    // Asking for the mode already shown goes back to Day, and asking for Day always gives Day.
    Controller::start(choose(m_mode == mode ? Day : mode));
}

void ReadingLook::cycle() {
    // The next mode always differs from the current one, so toggle does not fall back to Day
    // early. Day (0) goes to Night (1), then Sepia (2), then (2 + 1) % 3 = 0, which is Day.
    toggle(Mode((int(m_mode) + 1) % 3));
}

void ReadingLook::apply(Mode mode) {
    // The tint is set even when the mode is unchanged, so a first load of Day still reaches the
    // viewer.
    if (m_viewer)
        m_viewer->setTint(tintOf(mode));
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

QColor ReadingLook::background() const {
    switch (m_mode) {
    case Night:
        return {0x12, 0x12, 0x12};
    case Sepia:
        return {0xE6, 0xDA, 0xC0};
    case Day:
        break;
    }
    return {0xEE, 0xEE, 0xEE};
}

QColor ReadingLook::chrome() const {
    switch (m_mode) {
    case Night:
        return {0x24, 0x24, 0x24};
    case Sepia:
        return {0xF1, 0xE6, 0xCC};
    case Day:
        break;
    }
    return {0xFF, 0xFF, 0xFF};
}

QColor ReadingLook::onChrome() const {
    switch (m_mode) {
    case Night:
        return {0xE0, 0xE0, 0xE0};
    case Sepia:
        return {0x4A, 0x3A, 0x28};
    case Day:
        break;
    }
    return {0x21, 0x21, 0x21};
}

QColor ReadingLook::paper() const {
    // White tinted the way the pages are, so the placeholder matches the rendered page's paper.
    return QColor::fromRgb(PageTinting::tintPixel(qRgb(255, 255, 255), tintOf(m_mode)));
}
