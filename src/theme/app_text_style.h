#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The named text styles of every screen; none carries a colour.
class AppTextStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QFont ts12Reg READ ts12Reg CONSTANT)
    Q_PROPERTY(QFont ts14Reg READ ts14Reg CONSTANT)
    Q_PROPERTY(QFont ts14Bold READ ts14Bold CONSTANT)
    Q_PROPERTY(QFont ts18Bold READ ts18Bold CONSTANT)

public:
    using QObject::QObject;
    static QFont style(int size, int weight, bool condensed = false) {
        QFont f(condensed ? QStringLiteral("Roboto Condensed") : QStringLiteral("Roboto"));
        f.setPixelSize(size);
        f.setWeight(QFont::Weight(weight));
        return f;
    }
    [[nodiscard]] static QFont ts12Reg() { return style(12, 400); }
    [[nodiscard]] static QFont ts14Reg() { return style(14, 400); }
    [[nodiscard]] static QFont ts14Bold() { return style(14, 700); }
    [[nodiscard]] static QFont ts18Bold() { return style(18, 700); }
};
