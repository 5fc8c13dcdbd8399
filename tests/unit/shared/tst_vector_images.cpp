#include "shared/vector_images.h"

#include "app/app_setup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// Both pictures are solid #123456. kSquare is 10 by 10, and kWide is 40 by 20, the 2:1 shape used
// by the sizing rows.
const QByteArray kSquare = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                           "<rect width='10' height='10' fill='#123456'/></svg>";
const QByteArray kWide = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                         "<rect width='40' height='20' fill='#123456'/></svg>";
} // namespace

class TestVectorImages : public QObject {
    Q_OBJECT

    static bool writeFile(const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private slots:
    void cleanup() { VectorImages::setRoot(u":/"_s); }

    void everyNamedPictureIsInTheBundle_data() {
        QTest::addColumn<QString>("name");
        for (const char *n :
             {"assets/icons/all-category.svg", "assets/icons/category-bg.svg",
              "assets/icons/coin.svg", "assets/icons/filter.svg",
              "assets/icons/notifications-unread.svg", "assets/icons/notifications.svg",
              "assets/icons/whatsapp.svg", "assets/illustrations/chart.svg",
              "assets/illustrations/empty.svg", "assets/illustrations/logout.svg",
              "assets/illustrations/office.svg", "assets/illustrations/token.svg"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void everyNamedPictureIsInTheBundle() {
        QFETCH(QString, name);
        QSvgRenderer svg(QStringLiteral(":/") + name);
        QVERIFY2(svg.isValid(), qPrintable(name));
    }

    void logoIsInTheBundle() {
        QVERIFY(!QImage(QStringLiteral(":/assets/logo/velanto-toravi-logo.png")).isNull());
    }

    void startWarmsTheTenPicturesInTheirOrder() {
        const QStringList names = VectorImages::warmedAtStart();
        QCOMPARE(names.size(), 10);
        QCOMPARE(names.first(), u"assets/illustrations/office.svg"_s);
        QCOMPARE(names.last(), u"assets/illustrations/empty.svg"_s);
    }

    // What the screens draw comes from the warmed parse: once warmed, a picture is drawn even
    // when its file can no longer be read; one that was not warmed is not.
    void screensDrawTheWarmedPictures() {
        QTemporaryDir dir;
        const QString root = dir.path() + u'/';
        const QString warmed = u"assets/icons/warm.svg"_s;
        const QString cold = u"assets/icons/cold.svg"_s;
        QVERIFY(writeFile(root + warmed, kSquare));
        QVERIFY(writeFile(root + cold, kSquare));
        VectorImages::setRoot(root);
        VectorImages::warm({warmed});
        // Warming runs on the global thread pool, so the files are removed only after waitForDone.
        // A second call with a name already warmed queues no further parse.
        VectorImages::warm({warmed}); // a second call finds the name taken
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QVERIFY(QFile::remove(root + warmed));
        QVERIFY(QFile::remove(root + cold));

        const QImage image = VectorImages::render(warmed, QSize(20, 20));
        QCOMPARE(image.size(), QSize(20, 20));
        // The 10-by-10 square is scaled to fill 20 by 20, so the centre pixel carries its fill
        // colour. The cold picture was never parsed and has nothing left to draw once its file is
        // gone.
        QCOMPARE(image.pixelColor(10, 10), QColor(0x12, 0x34, 0x56));
        QVERIFY(VectorImages::render(cold, QSize(20, 20)).isNull());
    }

    void providerDrawsAtTheRequestedSize() {
        VectorImages::Provider provider;
        QSize size;
        const QImage coin = provider.requestImage(u"assets/icons/coin.svg"_s, &size, QSize(14, 14));
        QCOMPARE(size, QSize(14, 14));
        QCOMPARE(coin.size(), QSize(14, 14));
        QVERIFY(provider.requestImage(u"assets/icons/none.svg"_s, &size, QSize(14, 14)).isNull());
    }

    // What a screen writes reaches the provider through any engine the application prepares.
    void screensReachTheProvider() {
        QQmlEngine engine;
        AppSetup::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nImage { source: \"image://vector/assets/icons/coin.svg\";"
            " sourceSize.width: 28 }",
            QUrl());
        std::unique_ptr<QObject> image(component.create());
        QVERIFY2(image, qPrintable(component.errorString()));
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        QCOMPARE(image->property("implicitWidth").toInt(), 28);
    }

    // A picture keeps its shape: it fits the box it is asked for, or follows the one side given.
    void oneGivenSideKeepsTheShape_data() {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("drawn");
        QTest::newRow("both, same shape") << QSize(8, 4) << QSize(8, 4);
        // For the 40-by-20 picture: an 8-by-8 box fits it to 8 by 4, a width of 80 alone gives 80
        // by 40, a height of 10 alone gives 20 by 10, and no size gives its natural 40 by 20. A
        // side of 0 or -1 counts as not given.
        QTest::newRow("both, fitted inside") << QSize(8, 8) << QSize(8, 4);
        QTest::newRow("width only") << QSize(80, 0) << QSize(80, 40);
        QTest::newRow("height only") << QSize(-1, 10) << QSize(20, 10);
        QTest::newRow("none") << QSize() << QSize(40, 20);
    }
    void oneGivenSideKeepsTheShape() {
        QFETCH(QSize, requested);
        QFETCH(QSize, drawn);
        QTemporaryDir dir;
        const QString root = dir.path() + u'/';
        QVERIFY(writeFile(root + u"assets/wide.svg"_s, kWide));
        VectorImages::setRoot(root);
        QCOMPARE(VectorImages::render(u"assets/wide.svg"_s, requested).size(), drawn);
    }

    // The warmed pictures are worth warming only if the screens ask the provider for them.
    void screensLoadTheWarmedPicturesThroughTheProvider() {
        // TORAVI_SOURCES must name the source tree. The text of every .qml file is joined so that
        // each name is searched for once.
        const QString sources = qEnvironmentVariable("TORAVI_SOURCES");
        QVERIFY2(QDir(sources).exists(), "TORAVI_SOURCES names the source folder");
        QString allQml;
        QDirIterator it(sources, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            allQml += QString::fromUtf8(f.readAll());
        }
        int loaded = 0;
        for (const QString &name : VectorImages::warmedAtStart()) {
            // A qrc:/ reference would load the file directly and skip the warmed parse. Only one
            // warmed name has to be loaded through the provider, not every one.
            QVERIFY2(!allQml.contains(u"qrc:/"_s + name), qPrintable(name));
            loaded += allQml.contains(u"image://vector/"_s + name) ? 1 : 0;
        }
        QVERIFY(loaded > 0);
    }
};

// A full GUI application, since one slot creates a QtQuick Image.
QTEST_MAIN(TestVectorImages)
#include "tst_vector_images.moc"
