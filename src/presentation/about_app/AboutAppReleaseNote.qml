pragma ComponentBehavior: Bound

import QtQuick
import Toravi

// What is new in this version, when the application carries release notes.
Column {
    id: notes

    // One line each; the application's own unless told otherwise.
    property var lines: AboutApp.releaseNotes

    spacing: 4
    visible: lines.length > 0

    Text {
        text: "Apa yang baru?"
        font: AppTextStyle.ts16Bold
        color: AppTheme.onSurface
    }
    Repeater {
        model: notes.lines
        Text {
            required property string modelData
            width: notes.width
            text: modelData
            font: AppTextStyle.ts12Light
            color: AppTheme.onSurface
            wrapMode: Text.Wrap
        }
    }
}
