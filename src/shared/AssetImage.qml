import QtQuick
import Toravi

// An Image of a picture given by its address. A public asset of the service (a banner, a logo)
// is read from the local copy the cover cache keeps, because Qt's own loading of http pictures
// can show one picture in another's place while delegates come and go; any other address is
// loaded as it is.
Image {
    id: root

    property url address

    source: assetSource.url

    CoverSource {
        id: assetSource
        address: root.address
    }
}
