import QtQuick
import Toravi

// The offline reader's app bar: the reader's, with search, "Menuju halaman" and "Terakhir
// Dibaca"; no review, which would need the service.
ReadAppBar {
    objectName: "offlineReadAppBar"
}
