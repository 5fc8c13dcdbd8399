// The controls that toggle, as an assistive tool finds and works them: the reader's star, the
// text sizes under "Akun" and the collection's type chips say that they can be checked and
// whether they are, and their "Toggle" changes what a click changes.
#include "../reader/fake_reader_clock.h"
#include "../reader/test_pdf.h"
#include "app/app_setup.h"
#include "collection_fixture.h"
#include "controller_bed.h"
#include "presentation/collection/collection_controller.h"
#include "presentation/profile/profile_controller.h"
#include "presentation/reader/offline_read_controller.h"
#include "session/session.h"
#include "theme/app_text_style.h"
#include "theme/text_size.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(ToraviPlugin)

using namespace collection_test;

class TestToggleControls : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> piece;

    // Shows `type` (a piece of a screen) with its controller, as the screen does.
    QQuickItem *show(const char *type, QObject *controller) {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Toravi\n" + QByteArray(type) + " {}", QUrl());
        if (!component.isReady()) {
            qWarning() << component.errorString();
            return nullptr;
        }
        piece.reset(component.createWithInitialProperties(
            {{u"controller"_s, QVariant::fromValue(controller)}, {u"width"_s, 400}}));
        if (!piece) {
            qWarning() << component.errorString();
            return nullptr;
        }
        window = std::make_unique<QQuickWindow>();
        window->resize(400, 400);
        auto *item = qobject_cast<QQuickItem *>(piece.get());
        item->setParentItem(window->contentItem());
        window->show();
        return QTest::qWaitForWindowExposed(window.get()) ? item : nullptr;
    }
    // Through the item tree: a repeater's items are not the QObject children of anything.
    static QQuickItem *itemNamed(QQuickItem *root, const QString &name) {
        if (root->objectName() == name)
            return root;
        const auto children = root->childItems();
        for (QQuickItem *child : children)
            if (QQuickItem *found = itemNamed(child, name))
                return found;
        return nullptr;
    }
    static QAccessibleInterface *accessibleOf(QQuickItem *root, const QString &name) {
        QQuickItem *item = itemNamed(root, name);
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }

private slots:
    void initTestCase() {
        AppSetup::loadFonts();
        AppSetup::prepareEngine(engine);
        QAccessible::setActive(true);
    }
    void init() {
        prefs.reset();
        QVERIFY(storeMember());
        serve(Disk::Fresh);
        navigate();
    }
    void cleanup() {
        piece.reset();
        window.reset();
        QCoro::waitFor(TextSize::choose(100));
        tearDown();
    }

    // The star of the page on screen is a toggle: checked while the page has its star, and
    // "Toggle" stars and unstars it as a click does.
    void theStarIsAToggle() {
        const QString pdf = cache->filePath(u"b1.pdf"_s);
        QVERIFY(writeTestPdf(pdf, {fillerPage(1), fillerPage(2)}));
        ModelBukuSql row;
        row.idBuku = u"b1"_s;
        row.idUser = u"u-1"_s;
        row.lastPageSeen = 1;
        row.totalPages = 2;
        row.expired = SqlDateTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
        row.status = u"Belum Dibaca"_s;
        row.assetBukuPath = pdf;
        row.judul = u"Kisah Kancil"_s;
        row.penulis = u"Ani"_s;
        QVERIFY(insertBukuSQLite(row).ok());
        FakeReaderClock clock;
        OfflineReadController reader(nav.get(), &clock);
        reader.setRouteArgument(u"b1"_s);
        reader.setCacheFolder(cache->path());
        QCoro::waitFor(reader.open());
        QVERIFY(reader.hasPdf());

        QQuickItem *bar = show("ReadBottomBar", &reader);
        QVERIFY(bar);
        QAccessibleInterface *star = accessibleOf(bar, u"starButton"_s);
        QVERIFY(star);
        QVERIFY(star->state().checkable);
        QVERIFY(!star->state().checked);
        QCOMPARE(star->text(QAccessible::Name), u"Beri bintang"_s);
        QVERIFY(star->actionInterface());
        QVERIFY(star->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));

        star->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_VERIFY(reader.stars()->isCurrentPageStarred());
        QTRY_VERIFY(star->state().checked);
        QCOMPARE(star->text(QAccessible::Name), u"Hapus bintang"_s);

        star->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_VERIFY(!reader.stars()->isCurrentPageStarred());
        QTRY_VERIFY(!star->state().checked);
        reader.onClose();
    }

    // The text sizes are radio buttons: "Toggle" (or "Press") on one chooses that size, the
    // others are then unchecked, and the choice is the one a click makes.
    void theTextSizesAreChosenThroughTheBridge_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    }
    void theTextSizesAreChosenThroughTheBridge() {
        QFETCH(QString, action);
        ProfileController profile(nav.get());
        QQuickItem *settings = show("ProfileSettings", &profile);
        QVERIFY(settings);
        QAccessibleInterface *size100 = accessibleOf(settings, u"textSize100"_s);
        QAccessibleInterface *size150 = accessibleOf(settings, u"textSize150"_s);
        QVERIFY(size100 && size150);
        QCOMPARE(size150->role(), QAccessible::RadioButton);
        QVERIFY(size150->state().checkable);
        QVERIFY(size100->state().checked);
        QVERIFY(!size150->state().checked);

        size150->actionInterface()->doAction(action);
        QTRY_COMPARE(AppTextStyle::percent(), 150);
        QTRY_VERIFY(size150->state().checked);
        QVERIFY(!size100->state().checked);

        // Back through the bridge too: the binding of each button to the size in use holds.
        size100->actionInterface()->doAction(action);
        QTRY_COMPARE(AppTextStyle::percent(), 100);
        QTRY_VERIFY(size100->state().checked);
        QVERIFY(!size150->state().checked);
    }

    // The collection's type chips are one choice: radio buttons to assistive tools. "Toggle" or
    // "Press" chooses a type as a click does, the chosen chip is the only one heard as checked,
    // and choosing it again keeps it chosen.
    void theCollectionTypesAreChosenThroughTheBridge_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    }
    void theCollectionTypesAreChosenThroughTheBridge() {
        QFETCH(QString, action);
        server->on("/koleksi/lib-1",
                   page({entryJson("ba-1", "Pinjam"), entryJson("ba-2", "Sewa")}));
        server->setFallback(
            [](const ScriptServer::Request &) { return Reply::text(200, "PNG", "image/png"); });
        registry->session()->setStoredLibraryId(u"lib-1"_s);
        registry->session()->setCacheFolder(cache->path());
        CollectionController collection(nav.get());
        QQuickItem *chips = show("CollectionFilter", &collection);
        QVERIFY(chips);
        const QStringList labels = CollectionController::filterLabels();
        QAccessibleInterface *all = accessibleOf(chips, u"filterChip_"_s + labels.at(0));
        QAccessibleInterface *rented = accessibleOf(chips, u"filterChip_"_s + labels.at(2));
        QVERIFY(all && rented);
        QCOMPARE(rented->role(), QAccessible::RadioButton);
        QCOMPARE(rented->text(QAccessible::Name), labels.at(2));
        QVERIFY(rented->state().checkable);
        QVERIFY(all->state().checked);
        QVERIFY(!rented->state().checked);
        QVERIFY(rented->actionInterface()->actionNames().contains(action));

        rented->actionInterface()->doAction(action);
        QTRY_COMPARE(collection.filter(), CollectionController::TypeFilter::Rented);
        QTRY_VERIFY(rented->state().checked);
        QVERIFY(!all->state().checked);
        // A tool that starts afterwards hears the same.
        QAccessible::setActive(false);
        QAccessible::setActive(true);
        QVERIFY(rented->state().checked);
        QVERIFY(!all->state().checked);

        rented->actionInterface()->doAction(action);
        QCOMPARE(collection.filter(), CollectionController::TypeFilter::Rented);
        QVERIFY(rented->state().checked);
        all->actionInterface()->doAction(action);
        QTRY_COMPARE(collection.filter(), CollectionController::TypeFilter::All);
        QTRY_VERIFY(all->state().checked);
        QVERIFY(!rented->state().checked);
        piece.reset();
        window.reset();
        QTRY_VERIFY(!collection.collections()->isLoading());
    }
};

QTEST_MAIN(TestToggleControls)
#include "tst_toggle_controls.moc"
