pragma ComponentBehavior: Bound

import QtQuick
import Toravi

// Grey bars where the questions will be, while they load.
Column {
    id: bars
    spacing: 4

    Repeater {
        model: 10
        Rectangle {
            required property int index
            objectName: "faqPlaceholder"
            width: bars.width
            height: 20
            radius: 4
            color: AppTheme.skeleton
        }
    }
}
