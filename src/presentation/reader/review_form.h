#pragma once

#include "presentation/reader/review_draft.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

// The state of the review dialog: it asks the service, side by side, for the member's review
// of the book and for how much of the book the member has read. Above 80 percent the member
// may write a review; below, the dialog says how far the member has come. The review's text
// lives in the reader's review draft, so it stays between two openings.
class ReviewForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReviewDraft *review READ review WRITE setReview NOTIFY reviewChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool canReview READ canReview NOTIFY stateChanged)
    Q_PROPERTY(double percentage READ percentage NOTIFY stateChanged)
    Q_PROPERTY(QString notYetText READ notYetText NOTIFY stateChanged)

public:
    // More than this share of the book must be read.
    static constexpr double kReviewFromPercent = 80.0;

    explicit ReviewForm(QObject *parent = nullptr);

    [[nodiscard]] ReviewDraft *review() const { return m_review; }
    void setReview(ReviewDraft *review);
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool canReview() const { return m_canReview; }
    [[nodiscard]] double percentage() const { return m_percentage; }
    [[nodiscard]] QString notYetText() const;

    // The percentage as the dialog writes it: the shortest exact decimal, with at least one
    // digit after the point ("45.0", "62.5").
    [[nodiscard]] static QString percentText(double value);

    // Starts both requests; the dialog calls it when it opens.
    Q_INVOKABLE void load();
    // The same, awaitable (tests).
    QCoro::Task<> loadNow();
    // "Kirim": sends the review's text without waiting for the answer.
    Q_INVOKABLE void send();

signals:
    void reviewChanged();
    void stateChanged();

private:
    QCoro::Task<> fetchReview(QString bookId);
    QCoro::Task<> fetchStatus(QString bookId);

    QPointer<ReviewDraft> m_review;
    bool m_isLoading = true;
    bool m_canReview = false;
    double m_percentage = 0;
};
