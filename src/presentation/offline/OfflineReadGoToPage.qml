import QtQuick
import Toravi

// The go-to-page dialog of the offline reader: a whole book, never a sample.
ReadGoToPage {
    objectName: "offlineReadGoToPage"
}
