#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class PdfViewerController;

// How the pages are laid out: "Satu Halaman" (one whole page at a time, turned sideways),
// "Lebar Layar" (one page at a time, fitted to the width and read by scrolling down) or
// "Gulir Terus" (every page one under another, scrolled continuously). The choice is the
// member's for each book: it is kept in the preferences under the member and the book and comes
// back when the same member opens the same book. The arithmetic the views share (which page a
// scrolled view shows, where a page goes when it is zoomed around a point) lives here too, so
// that it is the same in every view.
class ReaderView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reader has its view")
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool isSinglePage READ isSinglePage NOTIFY modeChanged)
    Q_PROPERTY(bool isFitWidth READ isFitWidth NOTIFY modeChanged)
    Q_PROPERTY(bool isContinuous READ isContinuous NOTIFY modeChanged)

public:
    enum Mode { SinglePage = 0, FitWidth = 1, Continuous = 2 };
    Q_ENUM(Mode)

    // A page laid out in a scrolled view: its 1-based number, and its top and height in the
    // view's content.
    struct Span {
        int page;
        qreal top;
        qreal height;
    };

    explicit ReaderView(PdfViewerController *viewer, QObject *parent = nullptr);

    // The stored choice of `memberId` for `bookId`; one page at a time when there is none or
    // it cannot be read.
    QCoro::Task<> load(QString memberId, QString bookId);
    // Lays the pages out in `mode` and keeps it for the member and the book. False when it could
    // not be stored (the mode still applies for this visit).
    QCoro::Task<bool> choose(Mode mode);
    // The menu items and the keys.
    Q_INVOKABLE void select(Mode mode);

    [[nodiscard]] Mode mode() const { return m_mode; }
    [[nodiscard]] bool isSinglePage() const { return m_mode == SinglePage; }
    [[nodiscard]] bool isFitWidth() const { return m_mode == FitWidth; }
    [[nodiscard]] bool isContinuous() const { return m_mode == Continuous; }

    // The stored text that maps a member and a book to a mode, read and written leniently: a
    // damaged or foreign value reads as no choice.
    [[nodiscard]] static Mode modeIn(const QString &stored, const QString &memberId,
                                     const QString &bookId);
    [[nodiscard]] static QString withMode(const QString &stored, const QString &memberId,
                                          const QString &bookId, Mode mode);

    // The page covering most of the view [viewTop, viewTop + viewHeight); on a tie the upper
    // one. 0 when no page reaches into the view.
    [[nodiscard]] static int mostVisible(const QList<Span> &spans, qreal viewTop, qreal viewHeight);
    // The same for QML: `spans` holds maps with page, top and height.
    Q_INVOKABLE static int mostVisiblePage(const QVariantList &spans, qreal viewTop,
                                           qreal viewHeight);
    // Where content that started at `offset` goes along one axis once it is scaled by `factor`
    // around `pointer` (the point under the pointer stays under it), kept within the view:
    // content no larger than the view is centred, larger content leaves no gap at either end.
    Q_INVOKABLE static qreal placeAround(qreal offset, qreal pointer, qreal factor, qreal newSize,
                                         qreal viewSize);

signals:
    void modeChanged();

private:
    void apply(Mode mode);

    QPointer<PdfViewerController> m_viewer;
    QString m_memberId;
    QString m_bookId;
    Mode m_mode = SinglePage;
};
