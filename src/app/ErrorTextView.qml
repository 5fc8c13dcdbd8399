import QtQuick
import QtQuick.Controls
import Toravi

// The start-up error as selectable monospaced text, scrolled within at most 500 by 400.
Flickable {
    id: view
    objectName: "errorScroll"
    implicitWidth: 500
    implicitHeight: Math.min(400, errorTextEdit.implicitHeight)
    contentWidth: width
    contentHeight: errorTextEdit.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    TextEdit {
        id: errorTextEdit
        objectName: "errorText"
        width: view.width
        text: AppFrame.errorText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        font.family: "monospace"
        color: "black"
        font.pixelSize: AppTextStyle.ts12Reg.pixelSize
    }
}
