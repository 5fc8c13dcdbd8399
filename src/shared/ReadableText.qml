import QtQuick

// A plain text a screen reader finds and reads out: Qt Quick's own Text stays off the
// accessibility tree.
Text {
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
