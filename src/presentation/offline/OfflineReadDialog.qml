import QtQuick
import Toravi

// The reading sheet of a book of the offline library: its type and pages, and "Baca", which
// opens the offline reader.
BookReadSheet {
    id: sheet
    objectName: "offlineReadDialog"

    required property OfflinePageController controller

    onReadClicked: controller.read(argument)
}
