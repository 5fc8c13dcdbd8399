// A grid of book covers while it is resized and scrolled, as the home and list screens are: every
// card must end up with its own book's cover. Each cover the loopback peer serves is one plain
// colour, so the picture drawn in a card tells which book it belongs to.
#include "api/api_path.h"
#include "app/app_setup.h"
#include "script_server.h"
#include "shared/cover_cache.h"
#include "solid_png.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(ToraviPlugin)

using namespace Qt::StringLiterals;
using Reply = ScriptServer::Reply;

namespace {

constexpr int kBooks = 60;

QColor colourOf(int i) {
    return QColor::fromHsv((i * 47) % 360, 220, 60 + (i * 29) % 190);
}

QByteArray png(QColor colour) {
    return solidPng(colour, QSize(40, 60));
}

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
           std::abs(a.blue() - b.blue()) <= 6;
}

const char *const kGrid = R"(
import QtQuick
import Toravi

Window {
    width: 600
    height: 1000
    visible: true

    GridView {
        objectName: "grid"
        id: grid
        anchors.fill: parent
        cellWidth: width / 5
        cellHeight: cellWidth * 1.5
        model: %1
        delegate: BookCover {
            required property int index
            objectName: "card"
            width: grid.cellWidth - 6
            height: grid.cellHeight - 6
            sampulId: "cover-" + index
        }
    }
}
)";

} // namespace

class TestBookCoverGrid : public QObject {
    Q_OBJECT

    ScriptServer server;
    QTemporaryDir dir;
    std::unique_ptr<CoverCache> cache;

    static QList<QQuickItem *> cards(QQuickItem *grid) {
        QList<QQuickItem *> out;
        const auto contentItem = grid->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *child : contentItem->childItems())
            if (child->objectName() == u"card"_s && child->isVisible())
                out << child;
        return out;
    }
    static QObject *imageOf(QQuickItem *card) {
        return card->findChild<QObject *>(u"bookCoverImage"_s);
    }

    static void checkRound(QQuickWindow *window, QQuickItem *grid, int round) {
        // Cards come and go and change size while their covers are on the way; the pauses give
        // the loaders frames to run in between.
        for (int step = 0; step < 14; ++step) {
            window->resize(step % 2 ? 1000 : 600, 1000);
            if (step % 3 == 2)
                grid->setProperty("contentY", (step * 170 + round * 90) % 900);
            QTest::qWait(40);
        }
        window->resize(700 + 100 * round, 1000);
        grid->setProperty("contentY", 150 * round);

        const auto settledCards = [&] {
            const QList<QQuickItem *> shown = cards(grid);
            if (shown.isEmpty())
                return false;
            for (QQuickItem *card : shown) {
                const QObject *image = imageOf(card);
                if (!image || image->property("status").toInt() != 1) // Image.Ready
                    return false;
            }
            return true;
        };
        // Grabbing lays the grid out first, which may make new cards: the frame counts only once
        // every card it drew had its cover (no event is handled between the two).
        QImage frame;
        const auto drawnSettled = [&] {
            frame = window->grabWindow();
            return settledCards();
        };
        QTRY_VERIFY_WITH_TIMEOUT(drawnSettled(), 20000);

        const qreal ratio = frame.devicePixelRatio();
        int checked = 0;
        QStringList wrong;
        for (QQuickItem *card : cards(grid)) {
            const QString id = card->property("sampulId").toString();
            const int i = id.mid(6).toInt();
            // A point clear of the corner ribbon and of the placeholder in the middle.
            const QPointF at = card->mapToScene(QPointF(card->width() * 0.3, card->height() * 0.8));
            if (at.x() < 0 || at.y() < 0 || at.x() >= window->width() || at.y() >= window->height())
                continue;
            const QColor drawnColour = frame.pixelColor((at * ratio).toPoint());
            ++checked;
            if (!near(drawnColour, colourOf(i)))
                wrong << u"%1 shows %2 (expected %3)"_s.arg(id, drawnColour.name(),
                                                            colourOf(i).name());
        }
        QVERIFY2(checked >= 8, qPrintable(u"%1 of %2 cards in view, round %3"_s.arg(checked)
                                              .arg(cards(grid).size())
                                              .arg(round)));
        wrong.prepend(u"round %1:"_s.arg(round));
        QVERIFY2(wrong.size() == 1, qPrintable(wrong.join(u"; "_s)));
    }

private slots:
    void initTestCase() {
        AppSetup::initApplication();
        APIPath::setBaseUrl(server.url());
        // Each cover answers after its own delay, so answers come back in another order than
        // they were asked for.
        server.setFallback([](const ScriptServer::Request &request) {
            const QByteArray prefix = "/asset/public/cover-";
            if (!request.path.startsWith(prefix))
                return Reply::json(404, {{"message", "Asset tidak ditemukan"}});
            const int i = request.path.mid(prefix.size()).toInt();
            return Reply::text(200, png(colourOf(i)), "image/png").delayed((i * 37) % 90);
        });
        cache = std::make_unique<CoverCache>(dir.filePath(u"covers"_s));
        CoverCache::setInstance(cache.get());
    }
    void cleanupTestCase() { CoverCache::setInstance(nullptr); }

    void everyCardShowsItsOwnCoverAfterResizingAndScrolling() {
        QQmlEngine engine;
        AppSetup::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData(QString::fromLatin1(kGrid).arg(kBooks).toUtf8(), QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *grid = window->findChild<QQuickItem *>(u"grid"_s);
        QVERIFY(grid);

        // Several rounds, each ending at another size and place: the mix-up does not show in
        // every round.
        for (int round = 0; round < 4 && !QTest::currentTestFailed(); ++round)
            checkRound(window, grid, round);
    }
};

QTEST_MAIN(TestBookCoverGrid)
#include "tst_book_cover_grid.moc"
