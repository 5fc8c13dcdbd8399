import QtQuick
import Toravi

// An Image of a picture given by its address. A public asset of the service (a banner, a logo)
// is read from the local copy the cover cache keeps, because Qt's own loading of http pictures
// can show one picture in another's place while delegates come and go; any other address is
// loaded as it is.
Image {
    // Either the address, or the id of a public asset when that is what the screen holds.
    property alias address: assetSource.address
    property alias assetId: assetSource.sampulId

    source: assetSource.url

    CoverSource {
        id: assetSource
    }
}
