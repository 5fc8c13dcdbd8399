import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// The row that replaces the reader's header while searching: back arrow, query, clear button,
// spinner while the search runs, then "n / m" with the previous and next buttons.
Rectangle {
    id: root

    required property BookReaderController controller
    readonly property SearchToolbarState state: toolbarState

    function next() { toolbarState.next() }
    function previous() { toolbarState.previous() }
    function focusQuery() { query.forceActiveFocus() }

    objectName: "searchToolbar"
    color: AppTheme.white
    implicitHeight: 56

    SearchToolbarState {
        id: toolbarState
        viewer: root.controller.viewer
        onEvent: kind => root.controller.modes.onSearchEvent(kind)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 8
        spacing: 0

        ReaderIconButton {
            objectName: "searchBackButton"
            iconSource: "qrc:/assets/icons/ui/arrow-back.svg"
            iconSize: 24
            tip: "Kembali"
            onClicked: toolbarState.cancel()
        }
        TextField {
            id: query
            objectName: "searchQueryField"
            Layout.fillWidth: true
            placeholderText: "Pencarian..."
            Accessible.name: "Cari kata"
            placeholderTextColor: AppTheme.greyText
            background: null
            font.pixelSize: AppTextStyle.ts16Reg.pixelSize
            font.family: AppTextStyle.ts16Reg.family
            color: AppTheme.onSurface
            selectByMouse: false
            persistentSelection: false
            inputMethodHints: Qt.ImhNoPredictiveText
            EnterKey.type: Qt.EnterKeySearch
            text: toolbarState.query
            onTextEdited: toolbarState.changeQuery(text)
            onAccepted: toolbarState.submit()
            Component.onCompleted: {
                // The book's last search is offered, selected, so typing replaces it.
                const last = root.controller.hits.lastQuery
                if (last.length > 0) {
                    toolbarState.changeQuery(last)
                    selectAll()
                }
                forceActiveFocus()
            }
        }
        ReaderIconButton {
            objectName: "searchClearButton"
            visible: toolbarState.query.length > 0
            iconSource: "qrc:/assets/icons/ui/close.svg"
            tip: "Hapus Teks"
            onClicked: {
                toolbarState.clearText()
                query.forceActiveFocus()
            }
        }
        Spinner {
            objectName: "searchSpinner"
            visible: toolbarState.showSpinner
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            Layout.rightMargin: 10
            lineWidth: 2
            color: AppTheme.primary
        }
        ReadableText {
            objectName: "searchMatchText"
            visible: toolbarState.hasMatch
            text: toolbarState.matchText
            Accessible.role: Accessible.StatusBar
            Accessible.name: "Hasil pencarian " + text
            font.pixelSize: AppTextStyle.ts16Reg.pixelSize
            font.family: AppTextStyle.ts16Reg.family
            color: AppTheme.onSurface
            Layout.leftMargin: 4
        }
        ReaderIconButton {
            objectName: "searchHitsButton"
            visible: toolbarState.hasMatch
            iconSource: "qrc:/assets/icons/ui/list.svg"
            tip: "Hasil Pencarian"
            onClicked: root.controller.panels.toggleHits()
        }
        ReaderIconButton {
            objectName: "searchPreviousButton"
            visible: toolbarState.hasMatch
            iconSource: "qrc:/assets/icons/ui/chevron-up.svg"
            tip: "Sebelumnya"
            onClicked: toolbarState.previous()
        }
        ReaderIconButton {
            objectName: "searchNextButton"
            visible: toolbarState.hasMatch
            iconSource: "qrc:/assets/icons/ui/chevron-down.svg"
            tip: "Selanjutnya"
            onClicked: toolbarState.next()
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: AppTheme.divider
    }
}
