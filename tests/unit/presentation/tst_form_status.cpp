// The status every form keeps per action, and the words a form finds for a failed request.
#include "shared/form_failure.h"
#include "shared/form_status.h"

#include <QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(APIResponse<NoRecord>)

namespace {

APIResponse<NoRecord> answered(int status, ordered_json body) {
    APIResponse<NoRecord> r;
    r.statusCode = status;
    r.error = std::move(body);
    return r;
}

} // namespace

class TestFormStatus : public QObject {
    Q_OBJECT

private slots:
    // A screen redraws once per change, and not at all for a change to the same status.
    void eachChangeIsAnnouncedOnce() {
        int announced = 0;
        FormStatusField field([&] { ++announced; });
        QCOMPARE(field.state(), ButtonState::Disable);
        QVERIFY(!field.isError());

        field.setState(ButtonState::Disable);
        QCOMPARE(announced, 0);
        field.setState(ButtonState::Loading);
        QCOMPARE(announced, 1);
        QVERIFY(field.value().isLoading());

        field.fail(u"Kesalahan koneksi"_s, ButtonState::Disable);
        QCOMPARE(announced, 2);
        QCOMPARE(field.value(), FormStatus(ButtonState::Disable, true, u"Kesalahan koneksi"_s));
        field.fail(u"Kesalahan koneksi"_s, ButtonState::Disable);
        QCOMPARE(announced, 2);
    }

    // An edit after an error redraws the form once. Hiding keeps the text (library sign-in),
    // clearing empties it (the other forms).
    void anEditEndsTheErrorInOneChange() {
        int announced = 0;
        FormStatusField field([&] { ++announced; });
        field.fail(u"Salah"_s, ButtonState::Disable);
        announced = 0;
        field.hideError(ButtonState::Enable);
        QCOMPARE(announced, 1);
        QCOMPARE(field.value(), FormStatus(ButtonState::Enable, false, u"Salah"_s));

        field.fail(u"Salah"_s, ButtonState::Disable);
        announced = 0;
        field.clearError(ButtonState::Enable);
        QCOMPARE(announced, 1);
        QCOMPARE(field.value(), FormStatus(ButtonState::Enable, false, QString()));
    }

    void failureText_data() {
        QTest::addColumn<APIResponse<NoRecord>>("response");
        QTest::addColumn<QString>("text");
        APIResponse<NoRecord> offline;
        offline.error = ResponseStatus::connectionError;
        QTest::newRow("no connection") << offline << u"Kesalahan koneksi"_s;
        QTest::newRow("the server's message")
            << answered(401, {{"message", "Username atau password salah"}})
            << u"Username atau password salah"_s;
        QTest::newRow("no message")
            << answered(502, "Bad Gateway") << u"Terjadi kesalahan pada server (HTTP 502)"_s;
        QTest::newRow("null message") << answered(500, {{"message", nullptr}})
                                      << u"Terjadi kesalahan pada server (HTTP 500)"_s;
        QTest::newRow("no body") << answered(404, nullptr)
                                 << u"Terjadi kesalahan pada server (HTTP 404)"_s;
        // A success is no error to number: what went wrong is reading its answer.
        QTest::newRow("unreadable success without a message")
            << answered(200, nullptr) << u"Jawaban server tidak dapat dibaca"_s;
        QTest::newRow("unreadable success with the client's message")
            << answered(201, {{"message", "Jawaban server tidak dapat dibaca"}})
            << u"Jawaban server tidak dapat dibaca"_s;
    }
    void failureText() {
        QFETCH(APIResponse<NoRecord>, response);
        QFETCH(QString, text);
        QCOMPARE(FormFailure::text(response), text);
    }
};

QTEST_MAIN(TestFormStatus)
#include "tst_form_status.moc"
