#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Colour of a password field's eye icon: red while the form shows an error, grey while the
// field is not being edited or the form is busy, else the library colour.
namespace EyeTone {
Q_NAMESPACE
QML_ELEMENT
enum Value { Error, Muted, Accent };
Q_ENUM_NS(Value)

[[nodiscard]] inline Value of(bool isError, bool focused, bool loading) {
    if (isError)
        return Error;
    if (!focused || loading)
        return Muted;
    return Accent;
}
} // namespace EyeTone
