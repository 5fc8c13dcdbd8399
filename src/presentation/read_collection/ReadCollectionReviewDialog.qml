import QtQuick
import Toravi

// The review dialog of the collection reader; it asks about the route's "bukuId".
ReadReviewDialog {
    objectName: "readCollectionReviewDialog"
}
