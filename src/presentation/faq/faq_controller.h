#pragma once

#include "api/faq/faq_model.h"
#include "presentation/faq/faq_list_model.h"
#include "shell/controller.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class Navigator;

// The help screen: the frequently asked questions as an accordion, and the two chats with the
// support desk.
class FAQController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FaqListModel *faqs READ faqs CONSTANT)
    // Row of the question whose answer is open; -1 when none is.
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentFAQChanged)

public:
    // What the member finds typed into the chat, already percent-encoded; the member replaces
    // the capitalised words with their own name and school.
    static inline const QString kAppProblemText = QStringLiteral(
        "Halo!%20Saya%20NAMA%20ANDA%20dari%20ASAL%20SEKOLAH.%20Saya%20ingin%20melaporkan%20"
        "terkait%20masalah%20Aplikasi%20Velanto%20Toravi.%20(Ceritakan%20masalahmu%20di%20sini)");
    static inline const QString kLibraryProblemText = QStringLiteral(
        "Halo!%20Saya%20NAMA%20ANDA%20dari%20ASAL%20SEKOLAH.%20Saya%20ingin%20melaporkan%20"
        "terkait%20masalah%20(Ceritakan%20masalahmu%20di%20sini)");

    explicit FAQController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // Loads the questions, with the placeholders shown until they arrive.
    void onInit() override;
    // Pull-to-refresh: the same load.
    Q_INVOKABLE void refresh() { onInit(); }
    // The load itself; true when the questions arrived. A failure shows one red snack bar and
    // leaves the placeholders.
    QCoro::Task<bool> load();

    // A tap on a question: closes its answer when it is open, else opens it and closes any
    // other.
    Q_INVOKABLE void toggle(int row);
    // Opens the answer at `row` (closing any other); -1 closes every answer.
    Q_INVOKABLE void setCurrentFAQ(int row);

    // "Hubungi Kami!" and "Hubungi Perpustakaan!": the support chat with the prefilled text.
    Q_INVOKABLE bool contactApp();
    Q_INVOKABLE bool contactLibrary();
    // The click-to-chat address of the support desk with this prefilled (encoded) text.
    [[nodiscard]] static QString chatUrl(const QString &encodedText);

    [[nodiscard]] FaqListModel *faqs() const { return m_faqs; }
    [[nodiscard]] int currentIndex() const { return m_faqs->openRow(); }
    // The question whose answer is open, as it was when it was opened.
    [[nodiscard]] const std::optional<api::faq::FAQ> &currentFAQ() const { return m_currentFAQ; }

signals:
    void currentFAQChanged();

private:
    FaqListModel *m_faqs;
    std::optional<api::faq::FAQ> m_currentFAQ;
};
