import QtQuick

// One tab of the frame. A tab keeps its screens once built; changing tabs fades the new one in.
Item {
    id: root

    required property int index
    property int currentTab: 0
    readonly property bool selected: index === currentTab
    default property alias content: holder.data

    anchors.fill: parent
    opacity: selected ? 1 : 0
    visible: opacity > 0
    enabled: selected

    Behavior on opacity {
        // 200 ms on the "ease" curve.
        NumberAnimation {
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.25, 0.1, 0.25, 1, 1, 1]
        }
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
