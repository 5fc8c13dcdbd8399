import QtQuick
import QtQuick.Layouts
import Toravi

// A centred line of a form's introduction.
Text {
    Layout.fillWidth: true
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    color: AppTheme.textStrong
}
