/*
 * Runs the help screen on top of a FaqListModel. Its single-answer request fetches the whole
 * question list, and a failed load shows a snack bar. The open question is kept as a serial in the
 * model and as a record copy here, and the model's openRowChanged is passed on as
 * currentFAQChanged.
 */
#include "presentation/faq/faq_controller.h"

#include "api/faq/faq_data.h"
#include "config/settings.h"
#include "shared/launch_url.h"
#include "shared/snackbar.h"

#include <QUrl>

using namespace Qt::StringLiterals;

FAQController::FAQController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent)
    , m_faqs(new FaqListModel(this)) {
    // The page number and cancel token are ignored: getFaq is one call that returns every
    // question.
    m_faqs->setRequest(pageRequest<api::faq::ModelFaq>(
        [](int, CancelToken) { return api::faq::getFaq(); },
        [](const api::faq::ModelFaq &page) { return FaqListModel::rowsOf(page); }));
    connect(m_faqs, &PagedListModel::failed, this,
            [](const QString &title, const QString &message) {
                Snackbar::instance()->failure(message, title);
            });
    // A new list moves or drops the open row.
    connect(m_faqs, &FaqListModel::openRowChanged, this, &FAQController::currentFAQChanged);
}

void FAQController::onInit() {
    start(load());
}

QCoro::Task<bool> FAQController::load() {
    // The model drops an answer that a newer load replaced, and one that arrives after the
    // model (with this controller) is gone.
    return m_faqs->fetchFirstPage(false);
}

void FAQController::toggle(int row) {
    if (row < 0 || row >= m_faqs->count())
        return;
    // Tapping the question that is already open passes -1, which closes it.
    setCurrentFAQ(row == m_faqs->openRow() ? -1 : row);
}

void FAQController::setCurrentFAQ(int row) {
    const std::optional<api::faq::FAQ> record = m_faqs->recordAt(row);
    // A row that is not in the list, other than -1, leaves the open answer as it was. A negative
    // row clears the record and sets serial 0.
    if (row >= 0 && !record)
        return;
    m_currentFAQ = record;
    m_faqs->setOpenSerial(record ? m_faqs->serialAt(row) : 0);
}

QString FAQController::chatUrl(const QString &encodedText) {
    const Settings *settings = Settings::instance();
    // Only the phone number is percent-encoded here. The text is appended as given, so callers
    // pass it already encoded.
    const QString phone = QString::fromLatin1(QUrl::toPercentEncoding(settings->supportPhone()));
    return u"https://"_s + settings->chatHost() + u"/send?phone="_s + phone + u"&text="_s +
           encodedText;
}

bool FAQController::contactApp() {
    return Links::launchUrl(chatUrl(kAppProblemText));
}

bool FAQController::contactLibrary() {
    return Links::launchUrl(chatUrl(kLibraryProblemText));
}
