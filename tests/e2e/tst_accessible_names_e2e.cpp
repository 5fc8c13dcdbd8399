// What a screen reader finds on the sign-in, home, book and reader screens of the real window
// against the reference service: every item that takes clicks or keys is, or lies inside, a
// control with a name and a control's role. An item that answers a click but tells nothing of
// itself is reported with its place in the window.
#include "api/transaksi/transaksi_data.h"
#include "app_harness.h"
#include "shared/record_argument.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;
using svctest::intAt;
using svctest::json;
using svctest::qs;
using svctest::textAt;

namespace {

// The Accessible attached object an item carries once anything of its accessibility was set
// (by the screen, or by a control for itself).
QObject *accessibleOf(const QQuickItem *item) {
    const auto children = item->children();
    for (QObject *child : children)
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    return nullptr;
}

// The roles of things a person acts on; a page, a pane or a text is not one.
bool isControlRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::MenuItem:
    case QAccessible::ListItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ScrollBar:
    // A document whose taps turn its pages.
    case QAccessible::Document:
        return true;
    default:
        return false;
    }
}

QString nameOf(const QObject *o) {
    if (!o->objectName().isEmpty())
        return o->objectName();
    QString cls = QString::fromLatin1(o->metaObject()->className());
    cls.remove(QRegularExpression(u"_QMLTYPE_\\d+$"_s));
    cls.remove(QRegularExpression(u"^QQuick"_s));
    return cls;
}

// The item's place: its own name and those of the items above it, up to the second named one
// the screen chose.
QString pathOf(const QQuickItem *item) {
    QStringList parts;
    int named = 0;
    for (const QQuickItem *i = item; i && parts.size() < 10; i = i->parentItem()) {
        parts.prepend(nameOf(i));
        if (i != item && !i->objectName().isEmpty() && ++named == 2)
            break;
    }
    return parts.join(u" > "_s);
}

bool takesClicks(const QQuickItem *item) {
    if (item->width() <= 0 || item->height() <= 0 || !item->isEnabled())
        return false;
    if (item->inherits("QQuickMouseArea"))
        return item->property("acceptedButtons").toInt() & Qt::LeftButton;
    const auto children = item->children();
    for (const QObject *child : children)
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    return false;
}

bool takesInput(const QQuickItem *item) {
    if (item->inherits("QQuickFlickable"))
        return false;
    if (item->inherits("QQuickAbstractButton"))
        return true;
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return !item->property("readOnly").toBool() && item->isEnabled();
    return takesClicks(item);
}

// Empty when the item is, or lies in, a named control; otherwise what is wrong.
QString fault(QQuickItem *item) {
    for (QQuickItem *i = item; i; i = i->parentItem()) {
        QObject *attached = accessibleOf(i);
        if (!attached)
            continue;
        // Declared to be no control (a layer that only catches stray clicks).
        if (attached->property("ignored").toBool())
            return {};
        // A page describes itself as a tab named by its title; that tells nothing of what a
        // click in it does.
        if (i->inherits("QQuickPage"))
            return u"only the page "_s + nameOf(i) + u" is described above it"_s;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(i);
        if (!iface)
            return u"no accessible interface on "_s + nameOf(i);
        const QString name = iface->text(QAccessible::Name).trimmed();
        const QAccessible::Role role = iface->role();
        if (!isControlRole(role))
            return u"nearest described item "_s + nameOf(i) + u" has role 0x"_s +
                   QString::number(role, 16) + u" and name \""_s + name + u"\""_s;
        // Qt Quick withholds the name of a password field from assistive tools; they announce
        // it as a password field.
        if (name.isEmpty() && iface->state().passwordEdit)
            return {};
        if (name.isEmpty())
            return u"no name on "_s + nameOf(i) + u" (declared \""_s +
                   attached->property("name").toString() + u"\")"_s;
        return {};
    }
    return u"nothing described above it"_s;
}

void collect(QQuickItem *item, QStringList &offenders) {
    if (!item || !item->isVisible())
        return;
    if (takesInput(item))
        if (const QString why = fault(item); !why.isEmpty())
            offenders << pathOf(item) + u": "_s + why;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, offenders);
}

} // namespace

class TestAccessibleNamesE2E : public QObject {
    Q_OBJECT

    AppHarness app;

    // Checks the window at a phone and at a desktop width.
    void audit(const QString &screen, const QString &ready) {
        for (int width : {400, 1280}) {
            app.window()->resize(width, 800);
            QTRY_VERIFY2(int(app.window()->contentItem()->width()) == width && app.isShown(ready),
                         qPrintable(ready));
            QVERIFY(app.waitForFrame());
            // As when an assistive tool attaches: the controls on screen describe themselves.
            QAccessible::setActive(false);
            QAccessible::setActive(true);
            QQuickItem *root = app.window()->contentItem();
            while (root->parentItem())
                root = root->parentItem();
            QStringList offenders;
            collect(root, offenders);
            offenders.removeDuplicates();
            QVERIFY2(offenders.isEmpty(),
                     qPrintable(
                         u"%1 at %2: %3 without a name and role:\n  "_s.arg(screen).arg(width).arg(
                             offenders.size()) +
                         offenders.join(u"\n  "_s)));
        }
        app.window()->resize(1280, 800);
    }

    // Opens a screen, sheet or viewer with a click and audits it once `ready` shows.
    void openAndAudit(const QString &opener, const QString &screen, const QString &ready) {
        QVERIFY(app.click(opener));
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(ready), 15000);
        audit(screen, ready);
    }

private slots:
    void initTestCase() {
        QVERIFY2(app.start(), qPrintable(app.error()));
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->currentName(), Routes::authLibrary, 15000);
    }

    void signInScreens() {
        audit(u"library sign-in"_s, u"kodeField"_s);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app.click(u"daftarAkunButton"_s));
        audit(u"registration information"_s, u"hubungiKamiButton"_s);
        if (QTest::currentTestFailed())
            return;
        app.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!app.isShown(u"hubungiKamiButton"_s));

        QVERIFY(app.type(u"kodeField"_s, u"TORAVI01"_s));
        app.pressKey(Qt::Key_Return);
        QTRY_COMPARE(Navigator::instance()->currentName(), Routes::authUser);
        audit(u"member sign-in"_s, u"passwordField"_s);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app.type(u"usernameField"_s, u"siswa"_s));
        QVERIFY(app.type(u"passwordField"_s, u"Baca#2024"_s));
        QVERIFY(app.click(u"masukButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->names(), QStringList{Routes::home}, 15000);
    }

    void homeScreen() {
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"bookCard0"_s), 20000);
        audit(u"home"_s, u"bookCard0"_s);
        if (QTest::currentTestFailed())
            return;
        // The banner viewer, opened from the first banner.
        openAndAudit(u"bannerPage0"_s, u"banner viewer"_s, u"largeBannerClose"_s);
        if (QTest::currentTestFailed())
            return;
        app.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!app.isShown(u"largeBannerClose"_s));
    }

    void bookScreenAndItsOptions() {
        auto s = app.service().login("siswa", "TORAVI01");
        QVERIFY(s);
        const json entries = app.service().allEntries(s->libraryId, s->access);
        json entry;
        for (const auto &e : entries)
            if (e.value("isVisible", json()) == true && intAt(e, "jumlahSiapPinjam") > 0 &&
                intAt(e.value("buku", json()), "jumlahHalaman") >= 12) {
                entry = e;
                break;
            }
        QVERIFY(!entry.is_null());
        QVERIFY(Navigator::instance()->push(Routes::book, RecordArgument::toMap(entry)));
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"bacaBukuButton"_s), 10000);
        audit(u"book"_s, u"bacaBukuButton"_s);
        if (QTest::currentTestFailed())
            return;
        openAndAudit(u"bacaBukuButton"_s, u"read options"_s, u"kirimButton"_s);
        if (QTest::currentTestFailed())
            return;
        app.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance()->currentName(), Routes::book);

        // The reader, for the book borrowed.
        QVERIFY(QCoro::waitFor(api::transaksi::pinjamCreateOne(textAt(entry, "id"))).data);
        Navigator::instance()->push(
            Routes::read,
            QVariantMap{{u"asset"_s, textAt(entry["buku"], "id")}, {u"type"_s, u"read"_s}});
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"pdfPage1"_s), 30000);
        audit(u"reader"_s, u"pdfPage1"_s);
    }

    // The other tabs; the collection holds the book borrowed above.
    void wishlistCollectionAndAccountTabs_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("ready");
        QTest::newRow("wishlist") << 1 << u"wishlistTitle"_s;
        QTest::newRow("collection") << 2 << u"collectionCard0"_s;
        QTest::newRow("account") << 3 << u"keluarButton"_s;
    }
    void wishlistCollectionAndAccountTabs() {
        QFETCH(int, tab);
        QFETCH(QString, ready);
        if (Navigator::instance()->currentName() != Routes::home)
            Navigator::instance()->clearAndOpen(Routes::home);
        QTRY_VERIFY_WITH_TIMEOUT(app.isTabReady(tab), 15000);
        openAndAudit(u"tabItem%1"_s.arg(tab), QString::fromLatin1(QTest::currentDataTag()), ready);
    }
};

QTEST_MAIN(TestAccessibleNamesE2E)
#include "tst_accessible_names_e2e.moc"
