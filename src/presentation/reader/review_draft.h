#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Navigator;

// The member's review as the reader keeps it: the text of the review dialog's field, which
// stays between two openings of the dialog, the book it goes under, and whether the reader's
// menu offers it (never in a sample, never where the reader has no review at all).
class ReviewDraft : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reader has its review")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isOffered READ isOffered NOTIFY isOfferedChanged)

public:
    using BookId = std::function<QString()>;

    ReviewDraft(Navigator *navigator, BookId bookId, QObject *parent = nullptr);

    void setSample(bool sample);
    // Whether this reader has a review at all.
    void setReviewable(bool reviewable);

    // Opens the review dialog (where the reader has a review).
    Q_INVOKABLE void open();

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] bool isOffered() const { return m_reviewable && !m_isSample; }
    // The id the review dialog asks about and sends under.
    [[nodiscard]] QString bookId() const { return m_bookId ? m_bookId() : QString(); }

signals:
    void textChanged();
    void isOfferedChanged();

private:
    Navigator *m_navigator;
    BookId m_bookId;
    QString m_text;
    bool m_isSample = false;
    bool m_reviewable = true;
};
