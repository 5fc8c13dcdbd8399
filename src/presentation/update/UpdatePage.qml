import QtQuick
import QtQuick.Layouts
import Toravi

// Tells that a newer version of the application is out.
FormPage {
    id: page
    objectName: "updatePage"
    centred: true

    Image {
        objectName: "updateIllustration"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Math.min(page.formWidth, 240)
        Layout.preferredHeight: Layout.preferredWidth * 0.75
        source: "image://vector/assets/illustrations/empty.svg"
        sourceSize.width: 480
        sourceSize.height: 360
        fillMode: Image.PreserveAspectFit
    }
    Text {
        Layout.fillWidth: true
        text: "Versi terbaru dari Velanto TORAVI telah tersedia!"
        font: AppTextStyle.ts16Bold
        color: AppTheme.onSurface
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    AppButton {
        objectName: "perbaruiSekarangButton"
        text: "Perbarui Sekarang"
        focus: true
        onClicked: UpdateNotice.updateNow()
    }
    AppButton {
        objectName: "perbaruiNantiButton"
        type: ButtonType.Outlined
        text: "Perbarui Nanti"
        onClicked: UpdateNotice.updateLater()
    }
}
