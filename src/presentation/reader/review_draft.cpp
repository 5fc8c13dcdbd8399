/*
 * Holds the reader's review text and the two flags behind isOffered. Each flag setter emits
 * isOfferedChanged even when the value is unchanged, while setText emits only on a real change.
 */
#include "presentation/reader/review_draft.h"

#include "shell/navigator.h"
#include "shell/routes.h"

ReviewDraft::ReviewDraft(Navigator *navigator, BookId bookId, QObject *parent)
    : QObject(parent)
    , m_navigator(navigator)
    , m_bookId(std::move(bookId)) {}

void ReviewDraft::setSample(bool sample) {
    m_isSample = sample;
    emit isOfferedChanged();
}

void ReviewDraft::setReviewable(bool reviewable) {
    m_reviewable = reviewable;
    emit isOfferedChanged();
}

// Without a navigator, or where the reader has no review, nothing opens.
void ReviewDraft::open() {
    if (m_navigator && m_reviewable)
        m_navigator->openDialog(Routes::readReview);
}

void ReviewDraft::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}
