import QtQuick
import Toravi

// One entry of the route stack. Pages fill the window and only the top one shows; dialogs and
// sheets are popups over it. Covered pages stay loaded, so their state survives.
Loader {
    id: host
    required property int index
    required property string routeName
    required property var routeArgument
    required property int routeKind
    required property url source
    required property var entryId

    readonly property bool isPage: routeKind === Navigator.Page
    anchors.fill: parent
    z: index
    visible: !isPage || index === Navigator.topPageIndex
    focus: visible && index === Navigator.depth - 1
    asynchronous: false
    // The screen gets its controller as a typed property; it never looks one up itself.
    Component.onCompleted: {
        const controller = Navigator.controllerFor(entryId)
        setSource(source, controller ? { controller: controller } : {})
    }
    onStatusChanged: {
        if (status === Loader.Error)
            console.warn("Screen failed to load:", source)
    }

    // A sheet or dialog that closes gives the keyboard back to what had it before, which may be
    // on a page a new one now covers: then nothing visible has it, and the page on top takes it.
    function claimKeyboard() {
        if (!host.isPage || !host.focus || host.activeFocus || !host.Window.window)
            return
        const holder = host.Window.activeFocusItem
        if (holder && holder.visible && holder !== host.Window.contentItem)
            return
        host.forceActiveFocus()
    }
    // After the change that set it off has settled.
    Timer {
        id: claim
        interval: 0
        onTriggered: host.claimKeyboard()
    }
    Connections {
        target: host.Window.window
        enabled: host.isPage && host.focus
        function onActiveFocusItemChanged() { claim.restart() }
    }
    onFocusChanged: if (focus) claim.restart()
}
