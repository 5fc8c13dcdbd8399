#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Navigator;
class PdfViewerController;

// The field of the go-to-page dialog and the dialog itself. The field belongs to the reader,
// not to the dialog: its text stays between two openings.
class GoToPageField : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reader has its go-to-page field")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    GoToPageField(PdfViewerController *viewer, Navigator *navigator, QObject *parent = nullptr);

    // A sample may show no page past `sampleLimit`.
    void setSample(bool sample, int sampleLimit);
    // The page count the book's record gives, used until the document is open (0: unknown).
    void setBookPageCount(int pageCount) { m_bookPageCount = pageCount; }
    // How the field moves the viewer (straight to the page unless given: a reader records the
    // jump so that the member can go back).
    void setJump(std::function<void(int)> jump) { m_jump = std::move(jump); }
    // The pages the field may name: the open document's, else the record's; 0 when unknown.
    [[nodiscard]] int pageCount() const;

    // Opens the dialog.
    Q_INVOKABLE void open();
    // The field changed to `text`; returns (and keeps) its checked text.
    Q_INVOKABLE QString checkText(const QString &text);
    // "Cari" (jump only) or the keyboard's submit (pageSubmitted, then the jump). False when
    // the field holds no page number nor a printed one: the dialog stays open.
    Q_INVOKABLE bool go(bool submitted);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);

signals:
    void textChanged();
    // The member submitted the field with this page (the reader's page-changed callback).
    void pageSubmitted(int page);

private:
    [[nodiscard]] QStringList labels() const;

    QPointer<PdfViewerController> m_viewer;
    Navigator *m_navigator;
    bool m_isSample = false;
    int m_sampleLimit = 0;
    int m_bookPageCount = 0;
    QString m_text;
    std::function<void(int)> m_jump;
};
