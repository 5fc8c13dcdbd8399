/*
 * Tests SharedPreferencesManager, a store of typed values (text, 64-bit integer, double, boolean,
 * or absent as std::monostate) held in memory and saved as a JSON file. The "access" and "refresh"
 * tokens are sealed with a key kept in a key file or the keyring. Each test gets a new temporary
 * folder, and setLocation points the store at it, which also drops the memory copy so the next
 * read loads the file. The asynchronous API returns QCoro tasks that the helpers wait on. Beyond
 * round trips, the tests cover whole-or-nothing writes, the sign-out state with sign-in
 * generations, and damaged files or keys.
 */
#include "prefs/shared_preferences_manager.h"
#include "temp_preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;
using Prefs = SharedPreferencesManager;

// Registers the value and entry types with the meta-type system so they can be data columns for
// QFETCH.
Q_DECLARE_METATYPE(PrefValue)
Q_DECLARE_METATYPE(PrefEntries)

class TestPreferences : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // Both paths lie inside the folder made for the current test, so no test sees another's store
    // or key.
    QString storePath() const { return dir->filePath(u"preferences.json"_s); }
    QString keyPath() const { return dir->filePath(u"preferences.key"_s); }

    // A store on this test's folder, its memory copy empty, as after a restart.
    void restart() {
        // The keyring is switched off so these tests touch only the key file, never the user's
        // keyring.
        Prefs::Location location;
        location.filePath = storePath();
        location.secrets.keyFilePath = keyPath();
        location.secrets.useKeyring = false;
        Prefs::setLocation(location);
    }

    // Blocks until the task finishes, so the tests read and write in a straight line.
    static PrefValue read(const QString &key) { return QCoro::waitFor(Prefs::readValue(key)); }
    static Prefs::WriteResult write(PrefEntries entries) {
        return QCoro::waitFor(Prefs::writePrefs(std::move(entries)));
    }

    // Gives an empty array when the file cannot be opened, for example before anything was
    // written.
    QByteArray rawFile() const {
        QFile f(storePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init() {
        // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder and
        // files.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        restart();
    }

    void typedValuesSurviveARestart_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<PrefValue>("value");
        QTest::newRow("text") << u"color"_s << PrefValue(u"Biru Tua"_s);
        QTest::newRow("empty text") << u"username"_s << PrefValue(QString());
        // The store keeps a value in the type it is given, whatever the key.
        QTest::newRow("integer") << u"idUser"_s << PrefValue(qint64(9007199254740993));
        QTest::newRow("negative integer") << u"idUser"_s << PrefValue(qint64(-4));
        QTest::newRow("double") << u"idPerpustakaan"_s << PrefValue(2.0);
        // 0.1 has no exact binary form, so this row checks that the double is read back unchanged
        // after text storage.
        QTest::newRow("fraction") << u"idPerpustakaan"_s << PrefValue(0.1);
        QTest::newRow("true") << u"isLogin"_s << PrefValue(true);
        QTest::newRow("false") << u"isLogin"_s << PrefValue(false);
        // "access" is a token key, so this value goes through sealing and unsealing.
        QTest::newRow("protected text") << u"access"_s << PrefValue(u"eyJ.tok.en"_s);
    }
    void typedValuesSurviveARestart() {
        QFETCH(QString, key);
        QFETCH(PrefValue, value);
        // The first read comes from memory, the one after restart() from the file.
        QVERIFY(write({{key, value}}).ok);
        QCOMPARE(read(key), value);
        restart();
        QCOMPARE(read(key), value);
    }

    void absentValueRemovesItsKey() {
        QVERIFY(write({{u"access"_s, u"old"_s}, {u"username"_s, u"siswa"_s}}).ok);
        // std::monostate as a value deletes "access", while "username", which is not in this
        // write, keeps its earlier value.
        QVERIFY(write({{u"isLogin"_s, true}, {u"access"_s, std::monostate{}}}).ok);
        restart();
        QCOMPARE(read(u"isLogin"_s), PrefValue(true));
        QCOMPARE(read(u"access"_s), PrefValue(std::monostate{}));
        QCOMPARE(read(u"username"_s), PrefValue(u"siswa"_s));
    }

    void entriesAreWrittenInOrder() {
        // The later entry for the same key wins, as the walk goes in insertion order.
        QVERIFY(write({{u"color"_s, u"Merah"_s}, {u"color"_s, u"Hijau"_s}}).ok);
        QCOMPARE(read(u"color"_s), PrefValue(u"Hijau"_s));
        // A later removal for the same key beats an earlier value, leaving the key absent.
        QVERIFY(write({{u"color"_s, u"Ungu"_s}, {u"color"_s, std::monostate{}}}).ok);
        QCOMPARE(read(u"color"_s), PrefValue(std::monostate{}));
    }

    // A write is whole or nothing: a sign-in is never stored without its tokens.
    void refusedWriteChangesNothing_data() {
        QTest::addColumn<PrefEntries>("entries");
        QTest::addColumn<QString>("error");
        // prefFromVariant has no stored type for a list, so this value makes any write that
        // carries it fail.
        const PrefValue list = prefFromVariant(QVariantList{1, 2});
        QTest::newRow("unsupported value")
            << PrefEntries{{u"isLogin"_s, true}, {u"idUser"_s, list}, {u"color"_s, u"Merah"_s}}
            << u"Unsupported value type: QVariantList"_s;
        QTest::newRow("unsupported value last")
            << PrefEntries{{u"isLogin"_s, true}, {u"access"_s, u"a-new"_s}, {u"color"_s, list}}
            << u"Unsupported value type: QVariantList"_s;
        // "acces" is a misspelt key, and the error names it exactly as given.
        QTest::newRow("unknown key") << PrefEntries{{u"isLogin"_s, true}, {u"acces"_s, u"a-new"_s}}
                                     << u"Unknown preference key: acces"_s;
    }
    void refusedWriteChangesNothing() {
        QFETCH(PrefEntries, entries);
        QFETCH(QString, error);
        QVERIFY(
            write({{u"isLogin"_s, false}, {u"username"_s, u"siswa"_s}, {u"access"_s, u"a-old"_s}})
                .ok);
        // A byte snapshot of the file: a refused write must leave it unchanged to the byte, not
        // merely equal in meaning.
        const QByteArray before = rawFile();
        const auto result = write(entries);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, error);
        QCOMPARE(read(u"isLogin"_s), PrefValue(false));
        QCOMPARE(read(u"access"_s), PrefValue(u"a-old"_s));
        // "color" appears only in the refused entries, so it must not have reached memory at all.
        QCOMPARE(read(u"color"_s), PrefValue(std::monostate{}));
        QCOMPARE(rawFile(), before);
        restart();
        QCOMPARE(read(u"isLogin"_s), PrefValue(false));
        QCOMPARE(read(u"username"_s), PrefValue(u"siswa"_s));
    }

    // A token that cannot be sealed (no key to be had) stops the whole write: the old pair and
    // the sign-in flag stay as they were, in memory and in the file.
    void failedSealChangesNothing() {
        QVERIFY(
            write({{u"isLogin"_s, false}, {u"access"_s, u"a-old"_s}, {u"refresh"_s, u"r-old"_s}})
                .ok);
        const QByteArray before = rawFile();
        // The key lives in a folder that a file stands in the way of: no key can be read or made.
        QFile blocker(dir->filePath(u"no-keys"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Only the key path changes; the store file stays where it was.
        Prefs::Location keyless;
        keyless.filePath = storePath();
        keyless.secrets.keyFilePath = dir->filePath(u"no-keys/preferences.key"_s);
        keyless.secrets.useKeyring = false;
        Prefs::setLocation(keyless);

        // Requires this warning to be logged as well as keeping it out of the output.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"No key for protected"_s));
        const auto result = write({{u"isLogin"_s, true},
                                   {u"access"_s, u"a-new"_s},
                                   {u"refresh"_s, u"r-new"_s},
                                   {u"username"_s, u"siswa"_s}});
        QVERIFY(!result.ok);
        // The error names "access", the first protected key in the write.
        QCOMPARE(result.error, u"The value of \"access\" could not be protected"_s);
        QCOMPARE(read(u"isLogin"_s), PrefValue(false));
        // "username" needs no key, yet it is not stored either, because the whole write was
        // refused.
        QCOMPARE(read(u"username"_s), PrefValue(std::monostate{}));
        QCOMPARE(rawFile(), before);

        restart();
        QCOMPARE(read(u"isLogin"_s), PrefValue(false));
        QCOMPARE(read(u"access"_s), PrefValue(u"a-old"_s));
        QCOMPARE(read(u"refresh"_s), PrefValue(u"r-old"_s));
    }

    // A file that cannot be saved leaves the memory copy as it was too, so what the application
    // reads is what a restart will read.
    void failedSaveChangesNothing() {
        // The store sits in a subfolder so that the folder can later be swapped for a file.
        Prefs::Location nested;
        nested.filePath = dir->filePath(u"store/preferences.json"_s);
        nested.secrets.keyFilePath = keyPath();
        nested.secrets.useKeyring = false;
        Prefs::setLocation(nested);
        QVERIFY(write({{u"isLogin"_s, false}, {u"access"_s, u"a-old"_s}}).ok);
        QCOMPARE(read(u"isLogin"_s), PrefValue(false));

        // The store's folder is replaced by a file: nothing can be saved there any more.
        QVERIFY(QDir(dir->path()).rename(u"store"_s, u"store-kept"_s));
        QFile blocker(dir->filePath(u"store"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        // Requires the warning to be logged on the failed save.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Preferences cannot be written"_s));
        const auto result = write({{u"isLogin"_s, true}, {u"access"_s, u"a-new"_s}});
        QVERIFY(!result.ok);
        QCOMPARE(result.error, u"The preferences could not be saved"_s);
        QCOMPARE(read(u"isLogin"_s), PrefValue(false));
        QCOMPARE(read(u"access"_s), PrefValue(u"a-old"_s));

        // Puts the kept folder back. Setting the location again reloads from the file, which must
        // hold what memory showed before.
        QVERIFY(QFile::remove(dir->filePath(u"store"_s)));
        QVERIFY(QDir(dir->path()).rename(u"store-kept"_s, u"store"_s));
        Prefs::setLocation(nested);
        QCOMPARE(read(u"isLogin"_s), PrefValue(false));
        QCOMPARE(read(u"access"_s), PrefValue(u"a-old"_s));
    }

    // The signed-out state: "isLogin" false and both tokens empty; the library, the member's id
    // and the user name stay for the next sign-in.
    void signedOutStateKeepsTheRest() {
        QVERIFY(write({{u"isLogin"_s, true},
                       {u"access"_s, u"a-1"_s},
                       {u"refresh"_s, u"r-1"_s},
                       {u"username"_s, u"siswa"_s},
                       {u"kodePerpustakaan"_s, u"KODE1"_s}})
                    .ok);
        // writeSignedOut sets the signed-out state in one call.
        const auto result = QCoro::waitFor(Prefs::writeSignedOut());
        QVERIFY2(result.ok, qPrintable(result.error));
        // Pass 0 reads the memory copy and pass 1, after restart(), the file. Both must show the
        // same state with no sign-out pending.
        for (int run = 0; run < 2; ++run) {
            QCOMPARE(read(u"isLogin"_s), PrefValue(false));
            QCOMPARE(read(u"access"_s), PrefValue(QString()));
            QCOMPARE(read(u"refresh"_s), PrefValue(QString()));
            QCOMPARE(read(u"username"_s), PrefValue(u"siswa"_s));
            QCOMPARE(read(u"kodePerpustakaan"_s), PrefValue(u"KODE1"_s));
            QVERIFY(!Prefs::signOutPending());
            restart();
        }
    }

    // Empty tokens are no secret: signing out needs no key, so a keyring or key file that fails
    // cannot keep a member signed in.
    void signOutNeedsNoKey() {
        QVERIFY(
            write({{u"isLogin"_s, true}, {u"access"_s, u"a-1"_s}, {u"refresh"_s, u"r-1"_s}}).ok);
        // Same blocking file as in failedSealChangesNothing: no key can be read or made here.
        QFile blocker(dir->filePath(u"no-keys"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Prefs::Location keyless;
        keyless.filePath = storePath();
        keyless.secrets.keyFilePath = dir->filePath(u"no-keys/preferences.key"_s);
        keyless.secrets.useKeyring = false;
        Prefs::setLocation(keyless);
        QVERIFY(QCoro::waitFor(Prefs::writeSignedOut()).ok);
        // Written as any other preference, too.
        QVERIFY(write({{u"isLogin"_s, false}, {u"access"_s, u""_s}, {u"refresh"_s, u""_s}}).ok);
        // Setting the location again reloads from the file, so the reads below show what was saved
        // without a key.
        Prefs::setLocation(keyless);
        QCOMPARE(read(u"isLogin"_s), PrefValue(false));
        QCOMPARE(read(u"access"_s), PrefValue(QString()));
        QCOMPARE(read(u"refresh"_s), PrefValue(QString()));
        // The empty tokens were written without sealing, so no sealed entry appears in the file.
        QVERIFY(!rawFile().contains("sealed"));
    }

    // A sign-out that cannot be saved is reported, holds for the rest of the run and is saved
    // at the next start, unless a new sign-in was stored first.
    void unsavedSignOutHoldsAndIsSavedLater_data() {
        QTest::addColumn<bool>("signInFirst");
        QTest::newRow("saved at the next start") << false;
        QTest::newRow("a new sign-in first") << true;
    }
    void unsavedSignOutHoldsAndIsSavedLater() {
        QFETCH(bool, signInFirst);
        QVERIFY(write({{u"isLogin"_s, true},
                       {u"access"_s, u"a-1"_s},
                       {u"refresh"_s, u"r-1"_s},
                       {u"username"_s, u"siswa"_s}})
                    .ok);
        {
            // While disk is in scope, saving is expected to fail. The sign-out still takes hold in
            // memory, and signOutPending records that it is owed to the file.
            StoreThatCannotBeSaved disk;
            QVERIFY(disk.isBlocked());
            const auto result = QCoro::waitFor(Prefs::writeSignedOut());
            QVERIFY(!result.ok);
            QVERIFY2(result.error.contains(u"next start"_s), qPrintable(result.error));
            QCOMPARE(read(u"isLogin"_s), PrefValue(false));
            QCOMPARE(read(u"access"_s), PrefValue(QString()));
            QVERIFY(Prefs::signOutPending());
        }
        // The next start: the disk still holds the sign-in.
        QCOMPARE(read(u"isLogin"_s), PrefValue(true));
        QCOMPARE(read(u"access"_s), PrefValue(u"a-1"_s));
        QVERIFY(Prefs::signOutPending());
        // In this row a new sign-in is stored before the retry. The retry then clears the pending
        // flag without undoing that newer sign-in.
        if (signInFirst)
            QVERIFY(write({{u"isLogin"_s, true}, {u"access"_s, u"b-1"_s}, {u"refresh"_s, u"r-b"_s}})
                        .ok);
        QVERIFY(QCoro::waitFor(Prefs::retryPendingSignOut()).ok);
        QVERIFY(!Prefs::signOutPending());
        restart();
        // Worked through: without a new sign-in the retry stores isLogin false and an empty
        // "access"; with one, true and "b-1" survive.
        QCOMPARE(read(u"isLogin"_s), PrefValue(signInFirst));
        QCOMPARE(read(u"access"_s), PrefValue(signInFirst ? u"b-1"_s : QString()));
        QCOMPARE(read(u"username"_s), PrefValue(u"siswa"_s));
    }

    // Once a sign-out has started, tokens are stored again only by a sign-in, and a write made
    // for an earlier sign-in never lands.
    void aSignOutHolds() {
        QVERIFY(
            write({{u"isLogin"_s, true}, {u"access"_s, u"a-1"_s}, {u"refresh"_s, u"r-1"_s}}).ok);
        // The sign-in generation at this point; writePrefsFor accepts writes only while it is
        // still current.
        const quint64 firstSignIn = Prefs::signInGeneration();
        const auto writeFor = [](quint64 signIn, PrefEntries entries) {
            return QCoro::waitFor(Prefs::writePrefsFor(signIn, std::move(entries)));
        };
        QVERIFY(writeFor(firstSignIn, {{u"access"_s, u"a-2"_s}, {u"refresh"_s, u"r-2"_s}}).ok);

        // While signing out, plain and generation-tagged token writes are refused, but "color",
        // not a token, is still written, and "access" stays "a-2".
        Prefs::beginSignOut();
        QVERIFY(Prefs::isSigningOut());
        QVERIFY(!write({{u"access"_s, u"a-late"_s}}).ok);
        QVERIFY(!writeFor(Prefs::signInGeneration(), {{u"access"_s, u"a-3"_s}}).ok);
        QVERIFY(write({{u"color"_s, u"Merah"_s}}).ok);
        QCOMPARE(read(u"access"_s), PrefValue(u"a-2"_s));
        QVERIFY(QCoro::waitFor(Prefs::writeSignedOut()).ok);
        // Removing a token stores none: it is no sign-in coming back.
        QVERIFY(write({{u"refresh"_s, PrefValue()}}).ok);
        QCOMPARE(read(u"refresh"_s), PrefValue());
        // Even after the sign-out is saved, the old generation stays refused.
        QVERIFY(!writeFor(firstSignIn, {{u"access"_s, u"a-2"_s}, {u"refresh"_s, u"r-2"_s}}).ok);
        QCOMPARE(read(u"access"_s), PrefValue(QString()));

        // A write with isLogin true and both tokens is a new sign-in: it ends the signing-out
        // state and gives a new generation, which alone is accepted from now on.
        QVERIFY(
            write({{u"isLogin"_s, true}, {u"access"_s, u"b-1"_s}, {u"refresh"_s, u"r-b"_s}}).ok);
        QVERIFY(!Prefs::isSigningOut());
        QVERIFY(!writeFor(firstSignIn, {{u"access"_s, u"a-2"_s}}).ok);
        QVERIFY(writeFor(Prefs::signInGeneration(), {{u"access"_s, u"b-2"_s}}).ok);
        restart();
        QCOMPARE(read(u"access"_s), PrefValue(u"b-2"_s));
        QCOMPARE(read(u"color"_s), PrefValue(u"Merah"_s));
    }

    // However the signed-out state is written, it is a sign-out.
    void writingTheSignedOutStateIsASignOut() {
        QVERIFY(
            write({{u"isLogin"_s, true}, {u"access"_s, u"a-1"_s}, {u"refresh"_s, u"r-1"_s}}).ok);
        const quint64 signIn = Prefs::signInGeneration();
        // No writeSignedOut call here: the signed-out values written directly start the sign-out,
        // so the old generation is refused.
        QVERIFY(write({{u"isLogin"_s, false}, {u"access"_s, u""_s}, {u"refresh"_s, u""_s}}).ok);
        QVERIFY(Prefs::isSigningOut());
        QVERIFY(!QCoro::waitFor(Prefs::writePrefsFor(signIn, {{u"access"_s, u"a-2"_s}})).ok);
        QCOMPARE(read(u"access"_s), PrefValue(QString()));
    }

    void variantsMapOntoStoredTypes() {
        // A plain int becomes qint64. A type with no stored form, such as QDate, becomes
        // UnsupportedPref carrying the type name that appears in the write error.
        QCOMPARE(prefFromVariant(QVariant(3)), PrefValue(qint64(3)));
        QCOMPARE(prefFromVariant(QVariant(1.5)), PrefValue(1.5));
        QCOMPARE(prefFromVariant(QVariant(true)), PrefValue(true));
        QCOMPARE(prefFromVariant(QVariant(u"x"_s)), PrefValue(u"x"_s));
        QCOMPARE(prefFromVariant(QVariant()), PrefValue(std::monostate{}));
        QCOMPARE(prefFromVariant(QVariant(QDate(2024, 1, 1))),
                 PrefValue(UnsupportedPref{u"QDate"_s}));
    }

    void readOfAKeyNeverWrittenGivesNothing() {
        // A key that was never written reads as std::nullopt for any requested type.
        QCOMPARE(QCoro::waitFor(Prefs::readPref<QString>(u"kodePerpustakaan"_s)), std::nullopt);
        QCOMPARE(QCoro::waitFor(Prefs::readPref<bool>(u"isLogin"_s)), std::nullopt);
    }

    void readAsAnotherTypeGivesNothing() {
        QVERIFY(write({{u"isLogin"_s, true}}).ok);
        QCOMPARE(QCoro::waitFor(Prefs::readPref<bool>(u"isLogin"_s)), std::optional(true));
        // There is no conversion between types: a stored boolean read as QString gives nothing.
        QCOMPARE(QCoro::waitFor(Prefs::readPref<QString>(u"isLogin"_s)), std::nullopt);
    }

    void writePrefKeepsBooleansAndStoresTheRestAsText() {
        // writePref keeps booleans as booleans. The int 42 is stored as the text "42", as the
        // reads after the restart show.
        QVERIFY(QCoro::waitFor(Prefs::writePref(u"isLogin"_s, true)));
        QVERIFY(QCoro::waitFor(Prefs::writePref(u"access"_s, u"new-access"_s)));
        QVERIFY(QCoro::waitFor(Prefs::writePref(u"idUser"_s, 42)));
        restart();
        QCOMPARE(read(u"isLogin"_s), PrefValue(true));
        QCOMPARE(read(u"access"_s), PrefValue(u"new-access"_s));
        QCOMPARE(read(u"idUser"_s), PrefValue(u"42"_s));
    }

    void tokensNeverReachTheDiskInClear() {
        // Each token carries distinct markers that must not appear anywhere in the file.
        const QString access = u"access-7f3a9c-SECRET"_s;
        const QString refresh = u"refresh-51be02-SECRET"_s;
        QVERIFY(write({{u"access"_s, access}, {u"refresh"_s, refresh}, {u"username"_s, u"siswa"_s}})
                    .ok);
        const QByteArray raw = rawFile();
        // The plain user name proves the file read is the one just written, so the absent markers
        // mean something.
        QVERIFY(raw.contains("siswa")); // the file is the one written
        QVERIFY(!raw.contains("7f3a9c"));
        QVERIFY(!raw.contains("51be02"));
        QVERIFY(!raw.contains("SECRET"));
        restart();
        QCOMPARE(QCoro::waitFor(Prefs::readPref<QString>(u"access"_s)), std::optional(access));
        QCOMPARE(QCoro::waitFor(Prefs::readPref<QString>(u"refresh"_s)), std::optional(refresh));
    }

    void storeAndKeyFileAreTheUsersOnly() {
        QVERIFY(write({{u"access"_s, u"a"_s}}).ok);
        const auto userOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther;
        QVERIFY(QFile::exists(keyPath()));
        // The key file must have exactly owner read and write among these bits. For the store only
        // the absence of group and other bits is checked.
        QCOMPARE(QFile::permissions(keyPath()) & (others | userOnly), userOnly);
        QCOMPARE(QFile::permissions(storePath()) & others, QFileDevice::Permissions());
    }

    void tokenSealedWithAnotherKeyReadsAsAbsent() {
        QVERIFY(write({{u"access"_s, u"secret"_s}, {u"color"_s, u"Merah"_s}}).ok);
        // With the key gone, the token sealed with it cannot be opened after the restart and reads
        // as absent, while plain values are unaffected.
        QVERIFY(QFile::remove(keyPath()));
        restart();
        QCOMPARE(read(u"access"_s), PrefValue(std::monostate{}));
        QCOMPARE(read(u"color"_s), PrefValue(u"Merah"_s));
        // A new pair can be stored with the new key.
        QVERIFY(write({{u"access"_s, u"fresh"_s}}).ok);
        restart();
        QCOMPARE(read(u"access"_s), PrefValue(u"fresh"_s));
    }

    void damagedFileReadsAsEmpty_data() {
        QTest::addColumn<QByteArray>("content");
        // A truncated JSON, a top-level array and raw bytes: each must read as an empty store.
        QTest::newRow("not json") << QByteArray("{\"isLogin\": tr");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("binary") << QByteArray("\x00\xff\x13", 3);
    }
    void damagedFileReadsAsEmpty() {
        QFETCH(QByteArray, content);
        QFile f(storePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        restart();
        // Requires the store to log a warning about the damaged file on this read.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"damaged"_s));
        QCOMPARE(read(u"isLogin"_s), PrefValue(std::monostate{}));
        // A damaged file does not block writing: the new write replaces it and survives a restart.
        QVERIFY(write({{u"isLogin"_s, true}}).ok);
        restart();
        QCOMPARE(read(u"isLogin"_s), PrefValue(true));
    }

    void damagedEntriesReadAsAbsent() {
        QFile f(storePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A token in clear, a sealed entry that does not open with the key, and a list for an
        // integer key each read as absent, while the valid "color" still reads normally.
        f.write(R"({"access": "in clear", "refresh": {"sealed": "bm90IHNlYWxlZA=="},
                    "idUser": [1], "color": "Merah"})");
        f.close();
        restart();
        QCOMPARE(read(u"access"_s), PrefValue(std::monostate{}));
        QCOMPARE(read(u"refresh"_s), PrefValue(std::monostate{}));
        QCOMPARE(read(u"idUser"_s), PrefValue(std::monostate{}));
        QCOMPARE(read(u"color"_s), PrefValue(u"Merah"_s));
    }

    // Without a keyring (no session bus), the key must come from the file without hanging.
    void missingKeyringFallsBackToTheKeyFile() {
        // Runs only without a session bus, so the real keyring is never touched.
        if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("a session bus is present; the user's keyring is left alone");
        Prefs::Location location;
        location.filePath = storePath();
        location.secrets.keyFilePath = keyPath();
        location.secrets.useKeyring = true;
        location.secrets.keyringService = u"velanto-toravi-test"_s;
        // The keyring attempt is bounded at 300 ms, after which the key file is used.
        location.secrets.keyringTimeout = std::chrono::milliseconds(300);
        Prefs::setLocation(location);
        QVERIFY(write({{u"refresh"_s, u"r-token"_s}}).ok);
        // The key file existing after the write shows the key came from the file.
        QVERIFY(QFile::exists(keyPath()));
        restart();
        QCOMPARE(read(u"refresh"_s), PrefValue(u"r-token"_s));
    }
};

// No window is needed, so a core application is enough.
QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
