import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Toravi

// The button of every form: one fixed height, the width it is given, three looks
// (ButtonType) and three states (ButtonState). Only an enabled button reacts; a loading one
// shows a spinner instead of its content. Colours left unset follow the library theme.
// Put it in a layout (it fills the width) or give it a width.
AbstractButton {
    id: root

    property int type: ButtonType.Elevated
    property int buttonState: ButtonState.Enable
    // Optional colours; left undefined, the look's defaults apply.
    property var backgroundColor
    property var foregroundColor
    property var borderColor
    property url iconSource
    property real iconSize: 24

    readonly property bool hasIcon: String(iconSource).length > 0
    readonly property bool reacting: buttonState === ButtonState.Enable
    readonly property bool loading: buttonState === ButtonState.Loading

    readonly property color baseFill: backgroundColor !== undefined ? backgroundColor
                                      : type === ButtonType.Elevated ? AppTheme.primary : "transparent"
    readonly property color fillColor: type === ButtonType.Elevated && !reacting
                                       ? Qt.rgba(baseFill.r, baseFill.g, baseFill.b, baseFill.a * 0.5)
                                       : baseFill
    // Black or white, whichever reads on the fill.
    readonly property color fillInk: AppTheme.calculateLuminanceOf(baseFill)
    readonly property color enabledContentColor: foregroundColor !== undefined ? foregroundColor
                                                 : type === ButtonType.Elevated ? fillInk : AppTheme.primary
    readonly property color disabledContentColor: type === ButtonType.Elevated
                                                  ? Qt.rgba(fillInk.r, fillInk.g, fillInk.b, 0.5)
                                                  : foregroundColor !== undefined ? foregroundColor
                                                  : Qt.rgba(AppTheme.primary.r, AppTheme.primary.g,
                                                            AppTheme.primary.b, 0.5)
    readonly property color contentColor: reacting ? enabledContentColor : disabledContentColor
    readonly property color outlineColor: {
        const c = Qt.color(borderColor !== undefined ? borderColor : AppTheme.primary)
        return reacting ? c : Qt.rgba(c.r, c.g, c.b, c.a * 0.5)
    }

    enabled: reacting
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    font: AppTextStyle.ts14Bold
    implicitHeight: 48
    implicitWidth: Math.max(120, root.implicitContentWidth + 32)
    Layout.fillWidth: true
    Layout.preferredHeight: 48
    padding: 12

    Accessible.role: Accessible.Button
    Accessible.name: text
    // Qt 6.4 offers a screen reader "Press" on a button but does not click it by itself.
    Accessible.onPressAction: if (root.reacting) root.clicked()

    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    background: Rectangle {
        objectName: "appButtonBackground"
        radius: height / 2
        color: root.fillColor
        border.width: root.type === ButtonType.Outlined ? 1 : 0
        border.color: root.outlineColor

        // Hover and press tint in the content colour.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.enabledContentColor
            opacity: root.pressed ? 0.14 : root.hovered ? 0.07 : 0
            Behavior on opacity { NumberAnimation { duration: 100 } }
        }

        // Keyboard focus ring.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: AppTheme.primary
            visible: root.visualFocus
        }
    }

    // No ids inside: the content is built when the control asks for it.
    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight

        Row {
            objectName: "appButtonContent"
            anchors.centerIn: parent
            spacing: 8
            visible: !root.loading

            IconImage {
                objectName: "appButtonIcon"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.hasIcon
                source: root.iconSource
                sourceSize.width: root.iconSize
                sourceSize.height: root.iconSize
                width: root.iconSize
                height: root.iconSize
            }
            Text {
                objectName: "appButtonLabel"
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: root.text
                font: root.font
                color: root.contentColor
                elide: Text.ElideRight
                width: Math.min(implicitWidth, root.availableWidth
                                - (root.hasIcon ? root.iconSize + 8 : 0))
            }
        }

        Spinner {
            objectName: "appButtonSpinner"
            anchors.centerIn: parent
            visible: root.loading
            color: root.enabledContentColor
            opacity: 0.5
        }
    }
}
