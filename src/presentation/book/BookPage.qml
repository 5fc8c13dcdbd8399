import QtQuick
import QtQuick.Controls
import Toravi

// One book of the library: its cover over a blurred copy of it, the title, the author, the
// synopsis, the facts and the ways to read it. Nothing below the app bar shows until the book
// has been fetched.
Page {
    id: page
    objectName: "bookPage"

    required property BookController controller
    // Escape goes back.
    readonly property bool leavesOnEscape: true
    readonly property bool shown: controller !== null && controller.hasBook
    readonly property real bodyWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))
    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    // The cover stands half over the background, half over the panel.
    readonly property real coverHeight: 220
    readonly property real coverTop: 32

    background: Rectangle { color: AppTheme.background }

    header: AppBar {
        title: ""
        onBackClicked: Navigator.back()

        Label {
            objectName: "bookAppBarTitle"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * 64)
            text: "Detail Buku"
            font: AppTheme.appBarTitleFont
            color: AppTheme.appBarForeground
            elide: Text.ElideRight
        }
        WishlistButton {
            objectName: "bookWishlistButton"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            item: page.controller ? page.controller.wishlistItem : undefined
            iconColor: AppTheme.calculateLuminanceOf(AppTheme.primary)
        }
    }

    Item {
        id: body
        objectName: "bookBody"
        x: (page.width - page.bodyWidth) / 2
        width: page.bodyWidth
        height: parent.height
        opacity: page.shown ? 1 : 0
        visible: page.shown

        BookBackgroundBlur {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: page.coverTop + page.coverHeight / 2 + 40
            sampulId: page.controller ? page.controller.sampulId : ""
        }

        Flickable {
            id: scroller
            objectName: "bookScroller"
            anchors.fill: parent
            contentWidth: width
            contentHeight: content.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            KeepFocusInView {
                flickable: scroller
            }

            Item {
                id: content
                width: scroller.width
                height: metadata.y + metadata.height

                BookMetadata {
                    id: metadata
                    y: page.coverTop + page.coverHeight / 2
                    width: parent.width
                    minimumHeight: scroller.height - y
                    topRoom: page.coverHeight / 2 + 16
                    // The synopsis and facts keep lines of a readable length on a wide window.
                    sidePadding: Math.max(page.pad, 16,
                                          (width - ResponsiveHelper.textWidth) / 2)
                    controller: page.controller
                }

                BookPageCover {
                    objectName: "bookCover"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: page.coverTop
                    height: page.coverHeight
                    width: page.coverHeight * 0.7
                    sampulId: page.controller ? page.controller.sampulId : ""
                }
            }
        }
    }
}
