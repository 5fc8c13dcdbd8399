/*
 * Lets a link through only when it is an http or https URL with a host. It then goes to the opener
 * set by setOpener(), or to QDesktopServices when none is set. Refusals and failed opens are
 * logged under the "toravi.links" category.
 */
#include "shared/launch_url.h"

#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLinks, "toravi.links")

namespace {

Links::Opener &opener() {
    static Links::Opener o;
    return o;
}

} // namespace

bool Links::isWebLink(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool Links::launchUrl(const QString &text) {
    // StrictMode leaves a malformed link invalid rather than repairing it, so isWebLink() rejects
    // it.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!isWebLink(url)) {
        // Scheme only: the rest of a link may carry a phone number or a message.
        qCWarning(lcLinks) << "Refused to open a link with scheme"
                           << (url.scheme().isEmpty() ? QStringLiteral("(none)") : url.scheme());
        return false;
    }
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        qCWarning(lcLinks) << "The platform did not open a link to" << url.host();
    return opened;
}

void Links::setOpener(Opener o) {
    opener() = std::move(o);
}
