pragma ComponentBehavior: Bound

import QtQuick
import Toravi

// What is new in this version, when the application carries release notes.
Column {
    id: notes
    spacing: 4
    visible: AboutApp.releaseNotes.length > 0

    Text {
        text: "Apa yang baru?"
        font: AppTextStyle.ts16Bold
        color: AppTheme.onSurface
    }
    Repeater {
        model: AboutApp.releaseNotes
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
