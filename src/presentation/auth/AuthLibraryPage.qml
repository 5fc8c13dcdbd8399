import QtQuick
import QtQuick.Layouts
import Toravi

// Library sign-in: the member types the code of the school library.
FormPage {
    id: page
    objectName: "authLibraryPage"
    formObjectName: "authLibraryForm"

    required property AuthLibraryController controller
    readonly property bool loading: controller.status.loading

    banner: AuthLibraryHeader {}
    pageFooter: AuthLibraryFooter {}

    // One short line: a wrapping text would keep the height of an earlier width.
    Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: "Masukkan kode perpustakaan Anda"
        font: AppTextStyle.ts10Light
        color: AppTheme.onSurface
        elide: Text.ElideRight
    }

    AppTextField {
        id: kodeField
        objectName: "kodeField"
        label: "Kode Perpustakaan"
        enabled: !page.loading
        isError: page.controller.status.isError
        errorText: page.controller.status.error
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhPreferUppercase
        onChanged: (text) => page.controller.onKodeChanged(text)
        // Enter looks the library up whatever the state of "Lanjut".
        onSubmitted: page.controller.onSubmit()
        onTappedOutside: clearFocus()
        // The stored code arrives after the field is built.
        Binding { target: kodeField; property: "text"; value: page.controller.kode }
    }

    AppButton {
        objectName: "lanjutButton"
        text: "Lanjut"
        buttonState: page.controller.status.state
        backgroundColor: AppTheme.brandBlue
        foregroundColor: AppTheme.white
        onClicked: page.controller.onSubmit()
    }

    AppButton {
        objectName: "daftarAkunButton"
        type: ButtonType.Outlined
        text: "Daftar Akun"
        foregroundColor: AppTheme.brandBlue
        borderColor: AppTheme.brandBlue
        onClicked: page.controller.showRegisterInfo()
    }
}
