#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <QQuickImageProvider>

// The application's vector pictures (icons, illustrations), parsed once and drawn at the size
// each screen asks for. Screens load them as "image://vector/<asset name>", so the pictures
// that start-up warms are the very ones the screens then draw.
namespace VectorImages {

inline constexpr char kProviderId[] = "vector";

// The pictures the first screens show, warmed in this order.
const QStringList &warmedAtStart();
// Parses the named pictures on a worker thread; a name already parsed or on its way is skipped.
// Failures are not reported: the screen that needs the picture parses it again.
void warm(const QStringList &names = warmedAtStart());
// Draws a picture at `size` (its own size when empty); a null image when it cannot be read.
QImage render(const QString &assetName, const QSize &size);
// Where asset names are read from: the resource bundle (":/"), or another folder in tests.
void setRoot(const QString &root);

// Serves "image://vector/<asset name>" off the UI thread.
class Provider : public QQuickImageProvider {
public:
    Provider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

} // namespace VectorImages
