pragma ComponentBehavior: Bound
import QtQuick
import Toravi

// One page of the viewer at its laid-out size: blank paper with the page's number until the
// image is rendered (a turn or a scroll never waits for it), then the image, with the matches
// of a search over it in the library colour, the current one stronger.
PdfPageItem {
    id: sheet

    property color paper: AppTheme.white
    // The current match was drawn on this page, at `area` in the page's coordinates.
    signal currentMatchShown(rect area)

    objectName: "pdfPage" + page

    Rectangle {
        objectName: "pagePaper"
        z: -1
        anchors.fill: parent
        color: sheet.paper

        Text {
            anchors.centerIn: parent
            visible: !sheet.sharp
            text: sheet.page
            font: AppTextStyle.ts14Reg
            color: AppTheme.greyText
            opacity: 0.6
            Accessible.ignored: true
        }
    }

    Repeater {
        model: sheet.viewer && sheet.viewer.highlightRevision >= 0 && sheet.width > 0
               ? sheet.viewer.highlightsFor(sheet.page) : []
        delegate: Rectangle {
            id: match
            required property var modelData
            objectName: modelData.current ? "currentMatch" : "otherMatch"
            x: modelData.x * sheet.width
            y: modelData.y * sheet.height
            width: modelData.width * sheet.width
            height: modelData.height * sheet.height
            color: AppTheme.primary
            opacity: modelData.current ? 0.5 : 0.25
            Component.onCompleted: {
                if (modelData.current)
                    sheet.currentMatchShown(Qt.rect(x, y, width, height))
            }
        }
    }
}
