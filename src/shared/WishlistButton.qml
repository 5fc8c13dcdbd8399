import QtQuick
import QtQuick.Controls.impl
import Toravi

// The bookmark of a book: filled while the book is in the member's wishlist, outlined when
// not; a tap adds or removes it. Shows nothing until the wishlist is known.
Item {
    id: root
    objectName: "wishlistButton"

    // The library item in the wishlist's JSON form.
    property var item
    // Ask before a removal (the wishlist screen does).
    property bool confirmRemove: false
    property color iconColor: AppTheme.primary
    // Tests hand in their own controller.
    property alias controller: wish.controller
    readonly property bool filled: wish.filled

    implicitWidth: 32
    implicitHeight: 32
    visible: wish.shown
    activeFocusOnTab: visible
    Accessible.role: Accessible.Button
    Accessible.name: wish.filled ? "Hapus dari Wishlist" : "Tambah ke Wishlist"
    Accessible.onPressAction: wish.tap()

    Keys.onReturnPressed: wish.tap()
    Keys.onSpacePressed: wish.tap()

    WishlistButtonState {
        id: wish
        item: root.item
        asksConfirmation: root.confirmRemove
        onAnimate: bounce.restart()
    }

    Component.onCompleted: wish.begin()

    IconImage {
        id: icon
        objectName: "wishlistIcon"
        anchors.centerIn: parent
        width: 24
        height: 24
        sourceSize.width: 24
        sourceSize.height: 24
        source: wish.filled ? "qrc:/assets/icons/ui/bookmark-filled.svg"
                             : "qrc:/assets/icons/ui/bookmark.svg"
        color: root.iconColor
    }

    // Shrinks to 0.7 and grows back, 100 ms each way.
    SequentialAnimation {
        id: bounce
        NumberAnimation {
            target: icon; property: "scale"; to: 0.7; duration: 100; easing.type: Easing.InQuad
        }
        NumberAnimation {
            target: icon; property: "scale"; to: 1.0; duration: 100; easing.type: Easing.OutQuad
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: root.iconColor
        visible: root.activeFocus
    }

    MouseArea {
        objectName: "wishlistButtonArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: wish.tap()
    }
}
