#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class PdfViewerController;

// How the reader looks: as printed, "Mode Malam" (light text on dark, the reader's bars dark
// too) or "Sepia" (warm paper). The choice belongs to the member: it is kept in the preferences
// under the member's id and comes back the next time any book is opened by the same member.
// The pages themselves are coloured where they are rendered; this part only chooses.
class ReadingLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reader has its look")
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool isDay READ isDay NOTIFY modeChanged)
    Q_PROPERTY(bool isNight READ isNight NOTIFY modeChanged)
    Q_PROPERTY(bool isSepia READ isSepia NOTIFY modeChanged)
    // The colours of the reader around the page in the night and sepia modes (in the day mode
    // the screens keep the library's theme).
    Q_PROPERTY(QColor background READ background NOTIFY modeChanged)
    Q_PROPERTY(QColor chrome READ chrome NOTIFY modeChanged)
    Q_PROPERTY(QColor onChrome READ onChrome NOTIFY modeChanged)
    // The colour a page shows while its image is rendered.
    Q_PROPERTY(QColor paper READ paper NOTIFY modeChanged)

public:
    enum Mode { Day = 0, Night = 1, Sepia = 2 };
    Q_ENUM(Mode)

    explicit ReadingLook(PdfViewerController *viewer, QObject *parent = nullptr);

    // The stored choice of `memberId`; the day mode when there is none or it cannot be read.
    QCoro::Task<> load(QString memberId);
    // Shows the pages in `mode` and keeps it for the member. False when it could not be stored
    // (the mode still applies for this visit).
    QCoro::Task<bool> choose(Mode mode);

    // The menu items: a mode, or the same mode again back to the day mode.
    Q_INVOKABLE void toggle(Mode mode);
    // The key: day, night, sepia, day...
    Q_INVOKABLE void cycle();

    [[nodiscard]] Mode mode() const { return m_mode; }
    [[nodiscard]] bool isDay() const { return m_mode == Day; }
    [[nodiscard]] bool isNight() const { return m_mode == Night; }
    [[nodiscard]] bool isSepia() const { return m_mode == Sepia; }
    [[nodiscard]] QColor background() const;
    [[nodiscard]] QColor chrome() const;
    [[nodiscard]] QColor onChrome() const;
    [[nodiscard]] QColor paper() const;

    // The stored text that maps member ids to modes, read and written leniently: a damaged or
    // foreign value reads as no choice.
    [[nodiscard]] static Mode modeIn(const QString &stored, const QString &memberId);
    [[nodiscard]] static QString withMode(const QString &stored, const QString &memberId,
                                          Mode mode);

signals:
    void modeChanged();

private:
    void apply(Mode mode);

    QPointer<PdfViewerController> m_viewer;
    QString m_memberId;
    Mode m_mode = Day;
};
