#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

// The texts that the book cards show, worked out here so that no card holds a rule.
class CardText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static CardText *instance();
    static CardText *create(QQmlEngine *, QJSEngine *);

    // The price in tokens as the decimal text of an integer (surrounding blanks and one sign
    // allowed). Absent or non-numeric text gives nothing.
    [[nodiscard]] static std::optional<qint64> readPrice(const QString &harga);
    // " " + price above 0, " Gratis" for 0 or less. A text that is no integer shows " -":
    // calling an unreadable price free would promise what the library may not give.
    Q_INVOKABLE static QString priceText(const QString &harga);
    // "-" for an absent, null or blank text, the text otherwise.
    Q_INVOKABLE static QString orDash(const QVariant &value);
    // The texts that are not empty, joined by `separator`: a screen reader's sentence made of
    // what a card or a bar shows.
    Q_INVOKABLE static QString joined(const QStringList &parts, const QString &separator);
    Q_INVOKABLE static QString copiesText(const QVariant &jumlah);
    Q_INVOKABLE static QString availableText(const QVariant &jumlah);

private:
    // Not default-constructible, so that QML takes the process instance from create().
    explicit CardText(QObject *parent)
        : QObject(parent) {}
};
