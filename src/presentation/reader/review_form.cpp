/*
 * Drives the review dialog. load starts two requests for the draft's book: one fills the draft's
 * text, the other either grants canReview or records the percentage read. send posts the draft's
 * text. isLoading, canReview and percentage share the one stateChanged signal, so QML reads them
 * all again together.
 */
#include "presentation/reader/review_form.h"

#include "api/poin_membaca/poin_membaca_data.h"
#include "shell/controller.h"
#include "shell/guarded.h"

#include <QLocale>

using namespace Qt::StringLiterals;

ReviewForm::ReviewForm(QObject *parent)
    : QObject(parent) {}

void ReviewForm::setReview(ReviewDraft *review) {
    if (m_review == review)
        return;
    m_review = review;
    emit reviewChanged();
}

QString ReviewForm::percentText(double value) {
    // The shortest form drops a trailing zero, so 45.0 comes out as "45" and gets ".0" added. Text
    // that already has a point, an exponent, inf or nan is left as it is, so 62.5 stays "62.5".
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u"inf"_s) &&
        !text.contains(u"nan"_s))
        text += u".0"_s;
    return text;
}

QString ReviewForm::notYetText() const {
    return u"Anda belum dapat memberi resensi, karena Anda belum menyelesaikan buku ini ("_s +
           percentText(m_percentage) + u"%)."_s;
}

void ReviewForm::load() {
    Controller::start(loadNow());
}

QCoro::Task<> ReviewForm::loadNow() {
    // Without a draft, both requests go out with an empty id.
    const QString bookId = m_review ? m_review->bookId() : QString();
    // Both requests go out at once; each applies its answer when it comes.
    auto review = fetchReview(bookId);
    // Only fetchStatus clears this flag, so loading ends when the status answers, whatever the
    // review request does.
    m_isLoading = true;
    emit stateChanged();
    auto status = fetchStatus(bookId);
    co_await std::move(review);
    co_await std::move(status);
}

QCoro::Task<> ReviewForm::fetchReview(QString bookId) {
    const auto response = co_await guarded(this, api::poin_membaca::getResensi(bookId));
    // The draft may be gone by the time the answer comes; then the text has nowhere to go.
    if (!m_review)
        co_return;
    QString text;
    if (response.data && response.data->resensi) {
        const auto &value = *response.data->resensi;
        // A JSON string is taken as it is, and any other non-null value as its serialized text. A
        // null or missing field leaves the text empty, which clears the draft.
        if (value.is_string())
            text = QString::fromStdString(value.get<std::string>());
        else if (!value.is_null())
            text = QString::fromStdString(value.dump());
    }
    m_review->setText(text);
}

QCoro::Task<> ReviewForm::fetchStatus(QString bookId) {
    const auto response = co_await guarded(this, api::poin_membaca::checkStatusPoinMembaca(bookId));
    if (response.data) {
        const double read = response.data->persentaseBacaBuku.value_or(0.0);
        // Exactly 80 is not enough: 80.0 only records the percentage, while 80.5 grants review.
        // Nothing here sets m_canReview back to false.
        if (read > kReviewFromPercent)
            m_canReview = true;
        else
            m_percentage = read;
    }
    m_isLoading = false;
    emit stateChanged();
}

void ReviewForm::send() {
    // Without a draft, or below the threshold, the button does nothing.
    if (!m_review || !m_canReview)
        return;
    Controller::start(api::poin_membaca::postResensi(m_review->bookId(), m_review->text()));
}
