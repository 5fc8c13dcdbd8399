/*
 * Works out the banner carousel's and viewer's page logic over a list of asset ids. When there are
 * no ids, items() stands in kPlaceholders empty ids, so count, the dots and paging still have 4
 * pages. Current is clamped into range on every set and whenever the ids change.
 */
#include "presentation/home/banner_carousel.h"

#include "shared/shared_utils.h"

#include <algorithm>
#include <cmath>

namespace {

// How much smaller a page one page away from the centre is drawn.
constexpr double kEnlargeFactor = 0.25;

// The ease-out curve, cubic Bézier (0, 0) (0.58, 1), at x in [0, 1].
double easeOut(double x) {
    // With y1 = 0 and y2 = 1, the y curve runs from 0 to 1. The x control points shape the ease.
    constexpr double x1 = 0.0, y1 = 0.0, x2 = 0.58, y2 = 1.0;
    const auto bezier = [](double t, double p1, double p2) {
        const double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    // The curve is given by t, not by x, so t is found by bisecting until Bx(t) is close to x.
    // After 40 halvings the interval is 2^-40 wide, and By at that t is returned.
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 40; ++i) {
        t = (lo + hi) / 2;
        if (bezier(t, x1, x2) < x)
            lo = t;
        else
            hi = t;
    }
    return bezier(t, y1, y2);
}

} // namespace

BannerCarousel::BannerCarousel(QObject *parent)
    : QObject(parent) {}

void BannerCarousel::setIds(const QStringList &ids) {
    if (m_ids == ids)
        return;
    m_ids = ids;
    emit idsChanged();
    // If the list shrinks below the current page, the carousel goes back to the first page. An
    // empty list still counts 4 placeholder pages.
    if (m_current >= count())
        setCurrent(0);
}

QStringList BannerCarousel::items() const {
    if (m_ids.isEmpty())
        return QStringList(kPlaceholders, QString());
    return m_ids;
}

void BannerCarousel::setCurrent(int current) {
    // The page is clamped into the list: with 3 pages, setCurrent(7) gives 2, and -1 gives 0.
    current = std::clamp(current, 0, std::max(count() - 1, 0));
    if (m_current == current)
        return;
    m_current = current;
    emit currentChanged();
}

QUrl BannerCarousel::imageUrl(int page) const {
    const QStringList all = items();
    return page >= 0 && page < all.size() ? Utils::publicAssetUrl(all[page]) : QUrl();
}

bool BannerCarousel::isDotLit(int dot, int current) const {
    const QStringList all = items();
    if (dot < 0 || dot >= all.size() || current < 0 || current >= all.size())
        return false;
    // Dots are compared by id, so pages showing the same id light together. The placeholder ids
    // are all empty, so every placeholder dot is lit.
    return all[dot] == all[current];
}

int BannerCarousel::bannerIndexOfPage(int page) const {
    if (page < 0 || page >= m_ids.size())
        return -1;
    // indexOf returns the first position of that id, so a repeated banner maps to its first place.
    return int(m_ids.indexOf(m_ids[page]));
}

int BannerCarousel::pageOfDot(int dot) const {
    const QStringList all = items();
    if (dot < 0 || dot >= all.size())
        return m_current;
    return int(all.indexOf(all[dot]));
}

int BannerCarousel::nextPage() const {
    // For example, with 4 pages, page 3 moves on to 0.
    return count() > 0 ? (m_current + 1) % count() : 0;
}

double BannerCarousel::pageScale(double distanceFromCentre) {
    // At distance 1 the ratio is 0.75 before easing. At distance 4 or more it is clamped to 0,
    // which eases to 0.
    const double ratio = std::clamp(1.0 - std::abs(distanceFromCentre) * kEnlargeFactor, 0.0, 1.0);
    return easeOut(ratio);
}

double BannerCarousel::doubleTapScale(double scale) {
    // The steps go 1 → 2 → 4. From 4, twice is 8, which is clamped to 5 and so resets to 1. From 3
    // the next step is 6 → 5 → 1. Any scale of 1 or less goes to 2.
    const double next = std::clamp(scale > 1 ? scale * 2 : 2.0, 1.0, kMaxScale);
    return next >= kMaxScale ? 1.0 : next;
}
