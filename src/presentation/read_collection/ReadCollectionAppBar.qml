import QtQuick
import Toravi

// The collection reader's app bar: the reader's, where the search button and "Beri Resensi" are
// always offered (a collection book is never a sample).
ReadAppBar {
    objectName: "readCollectionAppBar"
}
