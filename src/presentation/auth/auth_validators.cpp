/*
 * Checks the text of the member forms: whether a text is one e-mail address, which password rule a
 * text breaks first, and whether a confirmation matches its password. Each answer is worked out
 * from the text alone. A problem comes back as the message shown under the field, and an empty
 * string means there is nothing to show.
 */
#include "presentation/auth/auth_validators.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Kept apart from any Q_OBJECT source: moc stumbles over quotes escaped inside raw strings.
const QRegularExpression &emailPattern() {
    // Built once, on the first call, and shared by every later check. anchoredPattern makes the
    // whole text match, so an address with text before or after it fails.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QString::fromLatin1(
            R"re(^(([^<>()[\]\\.,;:\s@\"]+(\.[^<>()[\]\\.,;:\s@\"]+)*)|(\".+\"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))$)re")),
        // \s covers every Unicode space, as browsers and phones treat it.
        QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Unlike the e-mail check, the pattern may match anywhere in the text, so one matching character
// is enough.
bool containsAny(const QString &text, const QRegularExpression &re) {
    return re.match(text).hasMatch();
}

} // namespace

bool AuthValidators::isEmail(const QString &text) {
    return emailPattern().match(text).hasMatch();
}

QString AuthValidators::passwordProblem(const QString &text) {
    static const QRegularExpression upper(u"[A-Z]"_s);
    static const QRegularExpression lower(u"[a-z]"_s);
    static const QRegularExpression digit(u"[0-9]"_s);
    static const QRegularExpression symbol(QString::fromLatin1(R"re([!@#$%^&*(),.?":{}|<>])re"));
    // An empty field shows no message yet, so nothing is reported until the member types.
    if (text.isEmpty())
        return {};
    // The rules run in order and the first broken one wins: "abc" stops here on its length, while
    // "Abcdefg1" passes length, upper, lower and digit and stops at the symbol rule.
    if (text.size() < 8)
        return u"Password minimal 8 karakter"_s;
    if (!containsAny(text, upper))
        return u"Password harus mengandung huruf besar (A-Z)"_s;
    if (!containsAny(text, lower))
        return u"Password harus mengandung huruf kecil (a-z)"_s;
    if (!containsAny(text, digit))
        return u"Password harus mengandung angka (0-9)"_s;
    if (!containsAny(text, symbol))
        return u"Password harus mengandung simbol (!@#$%^&*)"_s;
    return {};
}

QString AuthValidators::confirmationProblem(const QString &confirmation, const QString &password) {
    // The comparison is exact and case-sensitive. Two empty texts count as a match.
    if (confirmation == password)
        return {};
    return u"Konfirmasi password tidak cocok"_s;
}
