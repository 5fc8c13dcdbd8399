import QtQuick
import Toravi

// The books of one category, searchable, sorted by title.
SearchableGridPage {
    id: page
    objectName: "categoryPage"

    required property CategoryController controller

    listController: controller
    title: controller.title
    onSearchTyped: text => page.controller.onSearch(text)
    onSortPressed: page.controller.sort()
}
