#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// What the banner carousel and the full-screen banner viewer show, and how they move: the
// pages (the banners, or grey placeholders while there are none), which dots are lit, where a
// dot leads, the next page of the automatic paging and the viewer's zoom steps.
class BannerCarousel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Asset ids of the banners, in their order.
    Q_PROPERTY(QStringList ids READ ids WRITE setIds NOTIFY idsChanged)
    // One entry per page: the ids, or kPlaceholders empty ids while there is no banner.
    Q_PROPERTY(QStringList items READ items NOTIFY idsChanged)
    Q_PROPERTY(int count READ count NOTIFY idsChanged)
    // The page shown, recorded on every change of page.
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY currentChanged)
    // The viewer's largest zoom.
    Q_PROPERTY(double maxScale READ maxScale CONSTANT)

public:
    static constexpr int kPlaceholders = 4;
    static constexpr double kMaxScale = 5.0;

    explicit BannerCarousel(QObject *parent = nullptr);

    [[nodiscard]] QStringList ids() const { return m_ids; }
    void setIds(const QStringList &ids);
    [[nodiscard]] QStringList items() const;
    [[nodiscard]] int count() const { return int(items().size()); }
    [[nodiscard]] int current() const { return m_current; }
    void setCurrent(int current);
    [[nodiscard]] double maxScale() const { return kMaxScale; }

    // The picture of a page; empty for a placeholder.
    Q_INVOKABLE QUrl imageUrl(int page) const;
    // A dot is lit when its page shows the same banner as the page at `current`.
    Q_INVOKABLE bool isDotLit(int dot, int current) const;
    // The position in `ids` of the banner a page shows; -1 for a placeholder.
    Q_INVOKABLE int bannerIndexOfPage(int page) const;
    // Where a tap on a dot leads: the first page that shows that dot's banner.
    Q_INVOKABLE int pageOfDot(int dot) const;
    // The page after the current one; after the last, the first.
    Q_INVOKABLE int nextPage() const;
    // Neighbours within one page of the centre shrink by up to a quarter of their size.
    Q_INVOKABLE static double pageScale(double distanceFromCentre);
    // The zoom after a double tap at `scale`: 2 from no zoom, twice the zoom after that; a
    // step that reaches the largest zoom returns to none (1, 2, 4, 1).
    Q_INVOKABLE static double doubleTapScale(double scale);

signals:
    void idsChanged();
    void currentChanged();

private:
    QStringList m_ids;
    int m_current = 0;
};
