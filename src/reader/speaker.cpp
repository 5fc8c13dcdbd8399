/*
 * Picks the voice the reader speaks with. If the build lacks Qt's text-to-speech, or the computer
 * has no engine, system() returns a silent speaker that carries the reason. Otherwise it wraps the
 * first engine Qt lists and forwards each of that engine's state changes as stateChanged().
 * Callers check isAvailable() before say() and watch stateChanged() to learn when speech starts,
 * ends or fails.
 */
#include "reader/speaker.h"

#include "reader/reader_log.h"

#ifdef TORAVI_HAS_TEXTTOSPEECH
#include <QTextToSpeech>
#endif

using namespace Qt::StringLiterals;

namespace {

// Stands in where nothing can speak, with the reason.
class SilentSpeaker : public Speaker {
public:
    // The reason must not be empty, because isAvailable() treats an empty reason as a working
    // voice; both callers in system() pass a non-empty one.
    explicit SilentSpeaker(QString reason)
        : m_reason(std::move(reason)) {}

    [[nodiscard]] QString unavailableReason() const override { return m_reason; }
    [[nodiscard]] bool isSpeaking() const override { return false; }
    void say(const QString &) override {}
    void stop() override {}

private:
    QString m_reason;
};

#ifdef TORAVI_HAS_TEXTTOSPEECH
class SystemSpeaker : public Speaker {
public:
    explicit SystemSpeaker(const QString &engine)
        : m_tts(engine) {
        connect(&m_tts, &QTextToSpeech::stateChanged, this, [this] {
            // The error is only logged here; unavailableReason() reports it later by reading the
            // state again.
            if (m_tts.state() == QTextToSpeech::Error)
                qCInfo(lcReader) << "The speech engine failed:" << m_tts.errorString();
            emit stateChanged();
        });
    }

    [[nodiscard]] QString unavailableReason() const override {
        return m_tts.state() == QTextToSpeech::Error ? u"Mesin suara tidak dapat dipakai"_s
                                                     : QString();
    }
    [[nodiscard]] bool isSpeaking() const override {
        return m_tts.state() == QTextToSpeech::Speaking;
    }
    void say(const QString &text) override { m_tts.say(text); }
    void stop() override { m_tts.stop(); }

private:
    QTextToSpeech m_tts;
};
#endif

} // namespace

bool Speaker::hasSystemEngine() {
#ifdef TORAVI_HAS_TEXTTOSPEECH
    return !QTextToSpeech::availableEngines().isEmpty();
#else
    return false;
#endif
}

std::unique_ptr<Speaker> Speaker::system() {
#ifdef TORAVI_HAS_TEXTTOSPEECH
    const QStringList engines = QTextToSpeech::availableEngines();
    if (!engines.isEmpty())
        return std::make_unique<SystemSpeaker>(engines.first());
    return std::make_unique<SilentSpeaker>(u"Tidak ada mesin suara di komputer ini"_s);
#else
    return std::make_unique<SilentSpeaker>(u"Aplikasi ini dibuat tanpa pembaca suara"_s);
#endif
}
