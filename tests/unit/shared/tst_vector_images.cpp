#include "shared/vector_images.h"

#include <QDir>
#include <QFile>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
const QByteArray kSquare = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                           "<rect width='10' height='10' fill='#123456'/></svg>";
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
        VectorImages::warm({warmed}); // a second call finds the name taken
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QVERIFY(QFile::remove(root + warmed));
        QVERIFY(QFile::remove(root + cold));

        const QImage image = VectorImages::render(warmed, QSize(20, 20));
        QCOMPARE(image.size(), QSize(20, 20));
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
};

QTEST_GUILESS_MAIN(TestVectorImages)
#include "tst_vector_images.moc"
