import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// The eye at the end of a password field: open while the text shows, crossed out while hidden.
AbstractButton {
    id: root
    // Qt 6.4's buttons do not click on an assistive tool's "Press" by themselves.
    Accessible.onPressAction: if (enabled) clicked()
    property bool hidden: true
    property int tone: EyeTone.Muted

    implicitWidth: 50
    implicitHeight: 40
    focusPolicy: Qt.NoFocus
    Accessible.name: hidden ? "Tampilkan password" : "Sembunyikan password"

    contentItem: Item {
        IconImage {
            anchors.centerIn: parent
            source: root.hidden ? "qrc:/assets/icons/ui/eye-off.svg" : "qrc:/assets/icons/ui/eye.svg"
            sourceSize.width: 22
            sourceSize.height: 22
            color: root.tone === EyeTone.Error ? AppTheme.errorRed800
                   : root.tone === EyeTone.Muted ? AppTheme.greyIcon : AppTheme.primary
        }
    }
}
