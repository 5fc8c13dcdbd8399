#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Links come from the server, so only web links leave the application: anything that could
// start another program or open a local file is refused.
namespace Links {

using Opener = std::function<bool(const QUrl &)>;

// Whether the text is an http or https link with a host.
[[nodiscard]] bool isWebLink(const QUrl &url);
// Hands a web link to the platform's browser (or the app that claims it) and returns the
// platform's answer; false for anything else, which is logged.
bool launchUrl(const QString &url);
// Replaces the platform's opener (tests); an empty one restores it.
void setOpener(Opener opener);

} // namespace Links

using Links::launchUrl;
