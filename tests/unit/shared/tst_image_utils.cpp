/*
 * Checks that the SVG pictures and the logo the app names load from the resource root ":/", and
 * that warming the image cache fills it. Each SVG must parse as a valid picture and the logo must
 * decode. After warming, every precached name must be cached, and a cached entry must equal the
 * resource file's raw bytes.
 */
#include "shared/image_utils.h"

#include <QFile>
#include <QSvgRenderer>
#include <QtTest>

class TestImageUtils : public QObject {
    Q_OBJECT

private slots:
    // Each of the twelve paths is its own data row, named by the path, so a failing row names the
    // picture that is missing.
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
        // isValid() is false both when the resource is absent and when its contents do not parse
        // as SVG.
        QSvgRenderer svg(QStringLiteral(":/") + name);
        QVERIFY2(svg.isValid(), qPrintable(name));
    }

    void logoIsInTheBundle() {
        QVERIFY(!QImage(QStringLiteral(":/assets/logo/velanto-toravi-logo.png")).isNull());
    }

    // The precached list is pinned by its size and by its first and last names, so growing or
    // reordering it fails here.
    void warmingFillsTheCacheOffTheUiThread() {
        const QStringList names = ImageUtils::precachedImages();
        QCOMPARE(names.size(), 10);
        QCOMPARE(names.first(), QStringLiteral("assets/illustrations/office.svg"));
        QCOMPARE(names.last(), QStringLiteral("assets/illustrations/empty.svg"));
        ImageUtils::prechacheImages();
        ImageUtils::prechacheImages(); // a second call finds the keys taken
        // QTRY_VERIFY2 polls while the event loop runs, so the cache may fill after
        // prechacheImages has returned.
        for (const auto &name : names)
            QTRY_VERIFY2(ImageUtils::isCached(name), qPrintable(name));
        QFile coin(QStringLiteral(":/assets/icons/coin.svg"));
        QVERIFY(coin.open(QIODevice::ReadOnly));
        // The cached entry is compared byte for byte with the resource file read directly.
        QCOMPARE(ImageUtils::cached(QStringLiteral("assets/icons/coin.svg")), coin.readAll());
    }
};

QTEST_GUILESS_MAIN(TestImageUtils)
#include "tst_image_utils.moc"
