import QtQuick
import Toravi

// "Rekomendasi Buku": the pinned books, searchable, sorted by price.
SearchableGridPage {
    id: page
    objectName: "recommendationPage"

    required property RecommendationController controller

    listController: controller
    title: "Rekomendasi Buku"
    onSearchTyped: text => page.controller.onSearch(text)
    onSortPressed: page.controller.sort()
}
