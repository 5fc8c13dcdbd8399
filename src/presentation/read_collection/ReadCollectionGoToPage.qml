import QtQuick
import Toravi

// The go-to-page dialog of the collection reader: a whole book, never a sample.
ReadGoToPage {
    objectName: "readCollectionGoToPage"
}
