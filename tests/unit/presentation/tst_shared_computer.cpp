// A computer shared by a class: what "Keluar", an ended sign-in left at start, an ended loan and
// a student who walked away leave on the disk, against what a personal computer keeps.
#include "collection_fixture.h"
#include "controller_bed.h"
#include "presentation/idle_sign_out/idle_sign_out_controller.h"
#include "session/session.h"
#include "sql/reports/laporan_antrian_sqlite.h"
#include "sql/stared_pages/stared_pages_sqlite.h"

#include <QDir>
#include <QSignalSpy>

using namespace collection_test;

Q_DECLARE_METATYPE(Reply)

class TestSharedComputer : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;

    static void setShared(bool on) {
        Settings::Values values = Settings::instance()->values();
        values.sharedComputer = on ? u"1"_s : u"0"_s;
        Settings::instance()->setValues(values);
    }
    // Made after the setting, as the application makes it.
    void makeSession() {
        navigate(Routes::home);
        session()->setCacheFolder(cache->path());
    }
    Session *session() const { return registry->session(); }

    static bool putRow(const QString &id, const QString &member, const QDateTime &expired) {
        ModelBukuSql row;
        row.idBuku = id;
        row.idUser = member;
        row.totalPages = 12;
        row.expired = SqlDateTime(expired);
        row.judul = u"Judul "_s + id;
        row.penulis = u"Ani"_s;
        row.tipe = u"Pinjam"_s;
        return bool(insertBukuSQLite(row)) && bool(insertStaredPageSQLite(3, id, member));
    }
    bool putFile(const QString &name) const {
        QDir().mkpath(QFileInfo(cache->filePath(name)).path());
        QFile f(cache->filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    }
    QStringList files() const { return QDir(cache->path()).entryList(QDir::Files); }
    static QString textPref(const QString &key) {
        return QCoro::waitFor(SharedPreferencesManager::readPref<QString>(key)).value_or(QString());
    }
    static bool signedIn() {
        return QCoro::waitFor(SharedPreferencesManager::readPref<bool>(PrefKey::isLogin))
            .value_or(false);
    }
    static int stars(const QString &id, const QString &member) {
        auto s = getStaredPagesSQLite(id, member);
        return s ? int(s.value().size()) : -1;
    }
    // A student of this computer, signed in, with two books on it, and another student's book.
    void studentAtWork() {
        QVERIFY(storePrefs({{PrefKey::isLogin, true},
                            {PrefKey::access, u"access-1"_s},
                            {PrefKey::refresh, u"refresh-1"_s},
                            {PrefKey::username, u"siswa"_s},
                            {PrefKey::idUser, u"u-1"_s},
                            {PrefKey::tampilanBaca, uR"({"u-1":{"ba-1":"gulir"}})"_s},
                            {PrefKey::kodePerpustakaan, u"KODE1"_s},
                            {PrefKey::modeBaca, uR"({"u-1":"malam"})"_s}}));
        const QDateTime later = QDateTime::currentDateTime().addDays(3);
        QVERIFY(putRow(u"ba-1"_s, u"u-1"_s, later));
        QVERIFY(putRow(u"ba-2"_s, u"u-1"_s, later));
        QVERIFY(putRow(u"ba-9"_s, u"u-2"_s, later));
        for (const char *name : {"ba-1.pdf", "ba-1.pdf.text", "ba-2.sample.pdf", "ba-1.png", "ba-1",
                                 "ba-2.pdf.part", "covers/catalogue.png"})
            QVERIFY(putFile(QString::fromLatin1(name)));
    }

private slots:
    void init() {
        prefs.reset();
        serve(Disk::Fresh);
        server->on("/auth/logout", Reply::json(200, {{"message", "ok"}}));
    }

    void cleanup() {
        tearDown();
        setShared(false);
    }

    // Asking the member's id leaves the profile as it was, however often it is asked.
    void theMemberIdIsTheProfilesEveryTime() {
        makeSession();
        api::auth::AuthProfile member;
        member.id = u"u-7"_s;
        session()->setProfile(member);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(QCoro::waitFor(session()->memberId()), u"u-7"_s);
        QCOMPARE(session()->profile()->id, std::optional(u"u-7"_s));
    }

    // "Keluar" on a shared computer takes the student's books, text, covers, rows, stars and
    // name away; the other student's row and the library's picture cache stay. A personal
    // computer keeps its offline library.
    void signingOutLeavesNothingOfTheStudent_data() {
        QTest::addColumn<bool>("shared");
        QTest::newRow("shared computer") << true;
        QTest::newRow("personal computer") << false;
    }
    void signingOutLeavesNothingOfTheStudent() {
        QFETCH(bool, shared);
        setShared(shared);
        makeSession();
        studentAtWork();
        QCoro::waitFor(session()->signOut());

        QCOMPARE(nav->names(), QStringList{Routes::authLibrary});
        QVERIFY(!signedIn());
        QCOMPARE(rowsOf(u"u-1"_s).size(), shared ? 0 : 2);
        QCOMPARE(stars(u"ba-1"_s, u"u-1"_s), shared ? 0 : 1);
        QCOMPARE(files().isEmpty(), shared);
        QCOMPARE(textPref(PrefKey::username).isEmpty(), shared);
        QCOMPARE(textPref(PrefKey::idUser).isEmpty(), shared);
        // The reading colours are kept by member id, which names the student.
        QCOMPARE(textPref(PrefKey::modeBaca).contains(u"u-1"_s), !shared);
        // The books the student opened, named by the layout kept for each.
        QCOMPARE(textPref(PrefKey::tampilanBaca).isEmpty(), shared);
        // Not the student's: another student's row and the catalogue's pictures, the library.
        QCOMPARE(rowsOf(u"u-2"_s).size(), 1);
        QCOMPARE(stars(u"ba-9"_s, u"u-2"_s), 1);
        QVERIFY(QFile::exists(cache->filePath(u"covers/catalogue.png"_s)));
        QCOMPARE(textPref(PrefKey::kodePerpustakaan), u"KODE1"_s);
    }

    // "Keluar" first delivers the student's queued reading reports while the sign-in still
    // stands; what the service cannot take stays on a personal computer and leaves a shared one
    // with the student. A service that does not answer does not hold the sign-out back.
    void signingOutSendsTheQueuedReportsFirst_data() {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<bool>("delivered");
        const Reply ok = Reply::json(200, {{"result", {}}});
        const Reply down = Reply::json(503, {{"message", "down"}});
        const Reply silent = Reply(ok).delayed(20000);
        QTest::newRow("shared, service answers") << true << ok << true;
        QTest::newRow("personal, service answers") << false << ok << true;
        QTest::newRow("shared, service down") << true << down << false;
        QTest::newRow("personal, service down") << false << down << false;
        QTest::newRow("personal, service silent") << false << silent << false;
    }
    void signingOutSendsTheQueuedReportsFirst() {
        QFETCH(bool, shared);
        QFETCH(Reply, answer);
        QFETCH(bool, delivered);
        const QByteArray path = "/laporan-literasi/durasi-membaca";
        setShared(shared);
        makeSession();
        studentAtWork();
        api::auth::AuthProfile member;
        member.id = u"u-1"_s;
        session()->setProfile(member);
        for (const auto &[user, page] : {std::pair{u"u-1"_s, 1}, {u"u-1"_s, 2}, {u"u-2"_s, 3}}) {
            QueuedReport r;
            r.idUser = user;
            r.idBuku = u"b-1"_s;
            r.detik = 9;
            r.halaman = page;
            r.waktu = SqlDateTime(QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
            QVERIFY(insertLaporanSQLite(r).ok());
        }
        server->on(path, answer);
        ReadingReports *queue = session()->readingReports();

        QCoro::waitFor(session()->signOut());
        QCOMPARE(nav->names(), QStringList{Routes::authLibrary});
        QVERIFY(!signedIn());
        const auto asked = server->requests();
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.first().path, path);
        QCOMPARE(server->requestsTo("/auth/logout").size(), 1);
        QCOMPARE(server->requestsTo(path).size(), delivered ? 2 : 1);
        QCOMPARE(queue->waiting(u"u-1"_s), delivered || shared ? 0 : 2);
        // Another student's reports are theirs to send.
        QCOMPARE(queue->waiting(u"u-2"_s), 1);
        QCOMPARE(queue->memberId(), QString());
    }

    // A sign-in the service ended is a sign-out too.
    void anEndedSignInLeavesNothingOfTheStudent() {
        setShared(true);
        makeSession();
        studentAtWork();
        QCoro::waitFor(session()->signInEndedByService());
        QCOMPARE(nav->names(), QStringList{Routes::authLibrary});
        QVERIFY(!signedIn());
        QVERIFY(rowsOf(u"u-1"_s).isEmpty());
        QVERIFY(files().isEmpty());
        QVERIFY(textPref(PrefKey::username).isEmpty());
    }

    // A sign-in still stored when a shared computer starts was left by a crash or a power cut.
    void aSignInLeftAtStartIsEnded_data() {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<bool>("ended");
        QTest::newRow("shared computer") << true << true;
        QTest::newRow("personal computer") << false << false;
    }
    void aSignInLeftAtStartIsEnded() {
        QFETCH(bool, shared);
        QFETCH(bool, ended);
        setShared(shared);
        makeSession();
        studentAtWork();
        QCOMPARE(QCoro::waitFor(session()->endStaleSignIn()), ended);
        QCOMPARE(signedIn(), !ended);
        QCOMPARE(rowsOf(u"u-1"_s).isEmpty(), ended);
        QCOMPARE(files().isEmpty(), ended);
        // No request: the service may well be down at start.
        QVERIFY(server->requests().isEmpty());
    }

    // A loan that ended takes its book off a shared computer; one still running stays.
    void anEndedLoanLeavesTheComputer() {
        setShared(true);
        makeSession();
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(putRow(u"old"_s, u"u-1"_s, now.addSecs(-60)));
        QVERIFY(putRow(u"new"_s, u"u-1"_s, now.addSecs(3600)));
        for (const char *name : {"old.pdf", "old.pdf.text", "old.sample.pdf", "old.png", "new.pdf"})
            QVERIFY(putFile(QString::fromLatin1(name)));
        session()->localBooks()->setMemberId(u"u-1"_s);
        QCOMPARE(session()->removeEndedBooks(now), 1);
        QCOMPARE(rowsOf(u"u-1"_s).size(), 1);
        QCOMPARE(rowsOf(u"u-1"_s).first().idBuku, u"new"_s);
        QCOMPARE(stars(u"old"_s, u"u-1"_s), 0);
        QCOMPARE(files(), QStringList{u"new.pdf"_s});
        // Nothing is removed on a personal computer.
        setShared(false);
        QCOMPARE(session()->removeEndedBooks(now.addDays(30)), 0);
        QCOMPARE(rowsOf(u"u-1"_s).size(), 1);
    }

    // Nobody at the computer: the question counts down and the student is signed out, unless
    // "Tetap Masuk" is pressed. With nobody signed in there is nothing to ask.
    void aStudentWhoWalkedAwayIsSignedOut_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("signedOut");
        QTest::newRow("gone") << Routes::home << false << true << true;
        QTest::newRow("stays") << Routes::home << true << true << false;
        QTest::newRow("nobody signed in") << Routes::authLibrary << false << false << false;
    }
    void aStudentWhoWalkedAwayIsSignedOut() {
        QFETCH(QString, page);
        QFETCH(bool, stays);
        QFETCH(bool, asked);
        QFETCH(bool, signedOut);
        setShared(true);
        makeSession();
        studentAtWork();
        nav->clearAndOpen(page);
        IdleSignOutController idle(50, nav.get());
        idle.setCountdownSeconds(1);
        QSignalSpy reached(&idle, &IdleSignOutController::idleReached);
        QTRY_VERIFY(reached.size() > 0);
        if (!asked) {
            QCOMPARE(nav->names(), QStringList{page});
            QVERIFY(!idle.isAsking());
            return;
        }
        QCOMPARE(nav->currentName(), Routes::idleSignOutDialog);
        QCOMPARE(idle.secondsLeft(), 1);
        QVERIFY(idle.countdownText().contains(u"1 detik"_s));
        // Moving the mouse does not answer the question.
        idle.noteInput();
        QVERIFY(idle.isAsking());
        if (stays) {
            idle.stay();
            QCOMPARE(nav->names(), QStringList{page});
            QVERIFY(!idle.isCountingDown());
            QVERIFY(signedIn());
            return;
        }
        QVERIFY(signedOut);
        QTRY_COMPARE(nav->names(), QStringList{Routes::authLibrary});
        QTRY_VERIFY(!signedIn());
        QVERIFY(rowsOf(u"u-1"_s).isEmpty());
        QCOMPARE(server->requestsTo("/auth/logout").size(), 1);
    }
};

QTEST_MAIN(TestSharedComputer)
#include "tst_shared_computer.moc"
