pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Toravi

// "Koleksi Saya": the books the member holds in this library, filtered by type, searched by
// title, paged as the list reaches its end. A card opens its reading sheet.
Page {
    id: page
    objectName: "collectionPage"

    required property CollectionController controller
    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    readonly property real bodyWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))

    background: Rectangle { color: AppTheme.background }
    header: CollectionAppBar {
        onSearchClicked: page.controller.onSearch()
    }

    Column {
        id: top
        x: (page.width - page.bodyWidth) / 2 + page.pad
        width: page.bodyWidth - 2 * page.pad
        topPadding: 8
        spacing: 8

        CollectionFilter {
            width: parent.width
            controller: page.controller
        }
        Loader {
            width: parent.width
            active: page.controller.isSearchOpen
            visible: active
            sourceComponent: CollectionSearchField {
                id: field
                onChanged: text => page.controller.search(text)
                Binding { target: field; property: "text"; value: page.controller.searchText }
                onCloseClicked: {
                    if (field.text.length > 0)
                        page.controller.search("")
                }
            }
        }
    }

    CollectionList {
        id: collectionList
        objectName: "collectionList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: top.bottom
        anchors.bottom: moreSpinner.top
        listModel: page.controller.collections
        placeholders: page.controller.showPlaceholders
        bodyWidth: page.bodyWidth
        pad: page.pad
        onCardClicked: row => page.controller.openEntry(row)
        onContentYChanged: page.controller.loadMore(ScrollEnd.offset(collectionList),
                                                    ScrollEnd.maxOffset(collectionList))
    }

    PullIndicator {
        flickable: collectionList
        onRefreshRequested: page.controller.onInit()
    }

    Item {
        id: moreSpinner
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: page.controller.collections.loadingMore ? 40 : 0
        Spinner {
            objectName: "collectionLoadingMore"
            anchors.centerIn: parent
            visible: page.controller.collections.loadingMore
            width: 24
            height: 24
            color: AppTheme.primary
        }
    }
}
