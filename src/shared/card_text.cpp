/*
 * Works out the book cards' texts for QML through one process-wide object. Prices are read
 * strictly, and missing values become a dash.
 */
#include "shared/card_text.h"

#include <QCoreApplication>
#include <QQmlEngine>

CardText *CardText::instance() {
    // Parented to the application, so it lives until the process ends; create() hands QML this
    // same object.
    static auto *texts = new CardText(QCoreApplication::instance());
    return texts;
}

CardText *CardText::create(QQmlEngine *, QJSEngine *) {
    auto *texts = instance();
    // C++ ownership keeps the QML engine from deleting the shared object.
    QQmlEngine::setObjectOwnership(texts, QQmlEngine::CppOwnership);
    return texts;
}

std::optional<qint64> CardText::readPrice(const QString &harga) {
    const QString t = harga.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Digits only after an optional sign: toLongLong alone would take "0x10" or " 1" forms.
    const qsizetype start = (t.front() == u'-' || t.front() == u'+') ? 1 : 0;
    // A lone sign such as "-" is no number.
    if (start == t.size())
        return std::nullopt;
    for (qsizetype i = start; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return std::nullopt;
    bool ok = false;
    // toLongLong still fails on overflow, so a 20-digit text gives nothing.
    const qint64 v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

QString CardText::priceText(const QString &harga) {
    const auto price = readPrice(harga);
    if (!price)
        return QStringLiteral(" -");
    if (*price > 0)
        return u' ' + QString::number(*price);
    // Zero and negatives both read as free: "0" and "-5" give " Gratis".
    return QStringLiteral(" Gratis");
}

QString CardText::orDash(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return QStringLiteral("-");
    const QString text = value.toString();
    // Only a blank text gives the dash; other text is returned untrimmed.
    return text.trimmed().isEmpty() ? QStringLiteral("-") : text;
}

QString CardText::copiesText(const QVariant &jumlah) {
    return QStringLiteral("Copy: ") + orDash(jumlah) + QStringLiteral(" Buku");
}

QString CardText::availableText(const QVariant &jumlah) {
    return QStringLiteral("Tersedia: ") + orDash(jumlah) + QStringLiteral(" Buku");
}

QString CardText::joined(const QStringList &parts, const QString &separator) {
    QStringList shown;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            shown << part;
    return shown.join(separator);
}
