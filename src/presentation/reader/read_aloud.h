#pragma once

#include "reader/page_text.h"
#include "reader/speaker.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

// "Bacakan": reads the page on screen aloud. A second press, a page turn and leaving the reader
// stop the voice. Where the computer cannot speak, nothing is offered and `unavailableReason`
// says why.
class ReadAloud : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A reader makes its voice")
    Q_PROPERTY(bool available READ isAvailable NOTIFY changed)
    Q_PROPERTY(QString unavailableReason READ unavailableReason NOTIFY changed)
    // Reading aloud, or about to once the page's text is read.
    Q_PROPERTY(bool active READ isActive NOTIFY changed)
    // The menu entry: "Bacakan", or "Berhenti Membacakan" while it reads.
    Q_PROPERTY(QString actionText READ actionText NOTIFY changed)

public:
    // Without a speaker, the system's.
    explicit ReadAloud(PageText *page, std::unique_ptr<Speaker> speaker = nullptr,
                       QObject *parent = nullptr);
    ~ReadAloud() override;

    [[nodiscard]] bool isAvailable() const { return m_speaker->isAvailable(); }
    [[nodiscard]] QString unavailableReason() const { return m_speaker->unavailableReason(); }
    [[nodiscard]] bool isActive() const { return m_waiting || m_speaker->isSpeaking(); }
    [[nodiscard]] QString actionText() const;

    // Starts reading the page on screen, or stops when it reads.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void stop();

signals:
    void changed();

private:
    void speakWhenRead();
    [[nodiscard]] int currentPage() const;
    void watchViewer();

    QPointer<PageText> m_page;
    std::unique_ptr<Speaker> m_speaker;
    // Pressed while the page's text was still being read.
    bool m_waiting = false;
    QMetaObject::Connection m_pageTurns;
    QMetaObject::Connection m_bookChanges;
    // The page the voice was started on; a turn away from it stops it.
    int m_startedOn = 0;
};
