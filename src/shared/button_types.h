#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Look of an AppButton.
namespace ButtonType {
Q_NAMESPACE
QML_ELEMENT
enum Value { Elevated, Outlined, Text };
Q_ENUM_NS(Value)
} // namespace ButtonType

// What an AppButton does with a press: a form keeps one per action and hands it to its button.
namespace ButtonState {
Q_NAMESPACE
QML_ELEMENT
enum Value {
    Enable,  // reacts
    Disable, // does not react
    Loading, // does not react and shows a spinner instead of its content
};
Q_ENUM_NS(Value)
} // namespace ButtonState

// Outline shape of an AppTextField.
namespace TextFieldType {
Q_NAMESPACE
QML_ELEMENT
enum Value {
    Normal,  // slightly rounded
    Rounded, // pill
};
Q_ENUM_NS(Value)
} // namespace TextFieldType
