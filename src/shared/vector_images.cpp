#include "shared/vector_images.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QtConcurrent>

#include <memory>

namespace {

struct Store {
    QMutex mutex;
    QString root = QStringLiteral(":/");
    // Parsed pictures; a null entry is a parse on its way on the worker thread.
    QHash<QString, std::shared_ptr<QSvgRenderer>> parsed;
};

Store &store() {
    static Store s;
    return s;
}

std::shared_ptr<QSvgRenderer> parse(const QString &root, const QString &assetName) {
    QFile file(root + assetName);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto renderer = std::make_shared<QSvgRenderer>(file.readAll());
    // Rendered from the image loader's thread later on, never from the thread that parsed it.
    renderer->moveToThread(nullptr);
    return renderer->isValid() ? renderer : nullptr;
}

} // namespace

const QStringList &VectorImages::warmedAtStart() {
    static const QStringList names{
        QStringLiteral("assets/illustrations/office.svg"),
        QStringLiteral("assets/illustrations/chart.svg"),
        QStringLiteral("assets/icons/whatsapp.svg"),
        QStringLiteral("assets/icons/all-category.svg"),
        QStringLiteral("assets/icons/category-bg.svg"),
        QStringLiteral("assets/icons/coin.svg"),
        QStringLiteral("assets/illustrations/token.svg"),
        QStringLiteral("assets/icons/notifications.svg"),
        QStringLiteral("assets/icons/notifications-unread.svg"),
        QStringLiteral("assets/illustrations/empty.svg"),
    };
    return names;
}

void VectorImages::setRoot(const QString &root) {
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    s.root = root;
    s.parsed.clear();
}

void VectorImages::warm(const QStringList &names) {
    Store &s = store();
    QStringList todo;
    QString root;
    {
        QMutexLocker lock(&s.mutex);
        root = s.root;
        for (const auto &name : names)
            if (!s.parsed.contains(name)) {
                s.parsed.insert(name, nullptr); // taken: a second call does not parse it again
                todo << name;
            }
    }
    if (todo.isEmpty())
        return;
    (void)QtConcurrent::run([todo, root] {
        for (const auto &name : todo) {
            auto renderer = parse(root, name);
            Store &s = store();
            QMutexLocker lock(&s.mutex);
            if (s.root != root)
                return; // the folder changed meanwhile (tests)
            if (renderer)
                s.parsed.insert(name, std::move(renderer));
            else
                s.parsed.remove(name);
        }
    });
}

QImage VectorImages::render(const QString &assetName, const QSize &size) {
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    std::shared_ptr<QSvgRenderer> renderer = s.parsed.value(assetName);
    if (!renderer) {
        // Not warmed, or its warming has not finished: parse it here and keep it.
        renderer = parse(s.root, assetName);
        if (!renderer)
            return {};
        s.parsed.insert(assetName, renderer);
    }
    // The picture keeps its shape: it fits inside the requested box, and a screen that fixes
    // one side only (sourceSize.width) gets the other from the picture.
    const QSize natural = renderer->defaultSize();
    QSize target = natural;
    if (size.width() > 0 && size.height() > 0)
        target = natural.isEmpty() ? size : natural.scaled(size, Qt::KeepAspectRatio);
    else if (size.width() > 0 && natural.width() > 0)
        target = QSize(size.width(), qMax(1, size.width() * natural.height() / natural.width()));
    else if (size.height() > 0 && natural.height() > 0)
        target = QSize(qMax(1, size.height() * natural.width() / natural.height()), size.height());
    if (target.isEmpty())
        return {};
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer->render(&painter);
    return image;
}

VectorImages::Provider::Provider()
    : QQuickImageProvider(QQuickImageProvider::Image,
                          QQmlImageProviderBase::ForceAsynchronousImageLoading) {}

QImage VectorImages::Provider::requestImage(const QString &id, QSize *size,
                                            const QSize &requestedSize) {
    QImage image = render(id, requestedSize);
    if (size)
        *size = image.size();
    return image;
}
