#include "presentation/home/home_icons.h"

#include <QCoreApplication>
#include <QHash>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace {

// Drawn on a 24 x 24 grid; "{C}" stands for the colour.
const QHash<QString, QString> &drawings() {
    static const QString line =
        u"fill=\"none\" stroke=\"{C}\" stroke-width=\"2\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"round\""_s;
    static const QHash<QString, QString> all{
        // A house with a short bar across its lower part.
        {u"tab-home"_s, u"<path d=\"M3 11.2 12 3.5l9 7.7\" "_s + line +
                            u"/><path d=\"M5.5 9.5V20.5h13V9.5\" "_s + line +
                            u"/><path d=\"M9.5 16h5\" "_s + line + u"/>"_s},
        // A bookmark with a short bar near its top.
        {u"tab-wishlist"_s, u"<path d=\"M6.5 3.5h11v17l-5.5-4-5.5 4z\" "_s + line +
                                u"/><path d=\"M9.8 8h4.4\" "_s + line + u"/>"_s},
        // An open book with a ribbon, a base line and three short lines on the right page.
        {u"tab-collection"_s,
         u"<path d=\"M12 6.2C9.4 4.6 6.3 4.3 3 5v12.6c3.3-.7 6.4-.4 9 1.2 2.6-1.6 5.7-1.9 "
         "9-1.2V5c-3.3-.7-6.4-.4-9 1.2zM12 6.2v12.6\" "_s +
             line + u"/><path d=\"M6 4.7v5.6l1.3-1 1.3 1V4.5\" "_s + line +
             u"/><path d=\"M3 21h18M14.6 9.2h3.6M14.6 12h3.6M14.6 14.8h2.4\" "_s + line + u"/>"_s},
        // A head and shoulders under an arc.
        {u"tab-account"_s, u"<path d=\"M4.2 8.2a8.6 8.6 0 0 1 15.6 0\" "_s + line +
                               u"/><circle cx=\"12\" cy=\"11.2\" r=\"3\" "_s + line +
                               u"/><path d=\"M6.2 20.5c.9-3 3.1-4.6 5.8-4.6s4.9 1.6 5.8 4.6\" "_s +
                               line + u"/>"_s},
        {u"drop-down"_s, u"<path d=\"M7 10l5 5 5-5z\" fill=\"{C}\"/>"_s},
        // A filled circle with a white cross.
        {u"plus-circle"_s, u"<circle cx=\"12\" cy=\"12\" r=\"11\" fill=\"{C}\"/><path "
                           "d=\"M12 7v10M7 12h10\" fill=\"none\" stroke=\"#ffffff\" "
                           "stroke-width=\"2.2\" stroke-linecap=\"round\"/>"_s},
        // A cog: hub, rim and eight teeth.
        {u"settings"_s,
         u"<circle cx=\"12\" cy=\"12\" r=\"2.8\" "_s + line +
             u"/><circle cx=\"12\" cy=\"12\" r=\"6.4\" "_s + line +
             u"/><path d=\"M18.4 12h3M16.5 16.5l2.2 2.2M12 18.4v3M7.5 16.5l-2.2 2.2M5.6 12h-3"
             "M7.5 7.5 5.3 5.3M12 5.6v-3M16.5 7.5l2.2-2.2\" fill=\"none\" stroke=\"{C}\" "
             "stroke-width=\"2.6\"/>"_s},
        // A question mark in a thin circle.
        {u"help"_s, u"<circle cx=\"12\" cy=\"12\" r=\"11\" fill=\"none\" stroke=\"{C}\" "
                    "stroke-width=\"1.2\"/><path d=\"M9.3 9.4a2.8 2.8 0 1 1 3.9 2.6c-.8.4-1.2 "
                    "1-1.2 1.9v.6\" "_s +
                        line + u"/><circle cx=\"12\" cy=\"17.2\" r=\"1.2\" fill=\"{C}\"/>"_s},
        // Two upright books and one leaning on them.
        {u"library-books"_s,
         u"<path d=\"M3.5 4.5h4v15h-4zM9.5 4.5h4v15h-4zM15.2 6.2l3.6-1 3.2 13.6-3.6 1z\" "_s +
             line + u"/><path d=\"M2.5 21.5h19\" "_s + line + u"/>"_s},
        {u"info"_s, u"<circle cx=\"12\" cy=\"12\" r=\"9.5\" "_s + line +
                        u"/><path d=\"M12 11v6\" "_s + line +
                        u"/><circle cx=\"12\" cy=\"7.6\" r=\"1.2\" fill=\"{C}\"/>"_s},
        {u"chevron-right"_s, u"<path d=\"M9 5.5l6.5 6.5L9 18.5\" "_s + line + u"/>"_s},
        {u"person"_s, u"<circle cx=\"12\" cy=\"7.6\" r=\"4.2\" fill=\"{C}\"/><path "
                      "d=\"M3.8 21c0-4.6 3.7-7.4 8.2-7.4s8.2 2.8 8.2 7.4z\" fill=\"{C}\"/>"_s},
        // Hair to the chin and a flared dress.
        {u"person-female"_s,
         u"<path d=\"M12 2.8c-3.3 0-5.4 2.4-5.2 6l.4 4.2 1.9-.9c.9.7 1.9 1 2.9 1s2-.3 "
         "2.9-1l1.9.9.4-4.2c.2-3.6-1.9-6-5.2-6z\" fill=\"{C}\"/><path d=\"M12 14.4c-2.6 0-4.4 "
         "1.2-5.2 3.4L5.6 21.2h12.8l-1.2-3.4c-.8-2.2-2.6-3.4-5.2-3.4z\" fill=\"{C}\"/>"_s},
    };
    return all;
}

} // namespace

HomeIcons *HomeIcons::instance() {
    static HomeIcons *icons = new HomeIcons(QCoreApplication::instance());
    return icons;
}

HomeIcons *HomeIcons::create(QQmlEngine *, QJSEngine *) {
    auto *icons = instance();
    QQmlEngine::setObjectOwnership(icons, QQmlEngine::CppOwnership);
    return icons;
}

QString HomeIcons::svg(const QString &name, const QColor &color) {
    const auto it = drawings().constFind(name);
    if (it == drawings().constEnd())
        return {};
    QString body = *it;
    body.replace(u"{C}"_s, color.name(QColor::HexRgb));
    return u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"24\" "
           "height=\"24\">"_s +
           body + u"</svg>"_s;
}

QUrl HomeIcons::icon(const QString &name, const QColor &color) {
    const QString drawing = svg(name, color);
    if (drawing.isEmpty())
        return {};
    return QUrl(u"data:image/svg+xml;base64,"_s + QString::fromLatin1(drawing.toUtf8().toBase64()));
}

QStringList HomeIcons::names() {
    return drawings().keys();
}
