import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// Library sign-in: the member types the code of the school library.
Page {
    id: page
    objectName: "authLibraryPage"

    // Tests hand in a stand-in.
    required property AuthLibraryController controller
    readonly property real boxWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))
    readonly property real sidePadding: ResponsiveHelper.getHorizontalPadding(width)
    // The sign-in brand colour, the same for every library.
    readonly property color brandBlue: "#3DA3DC"

    background: Rectangle { color: AppTheme.background }

    Flickable {
        id: scroller
        objectName: "authLibraryScroll"
        anchors.fill: parent
        contentWidth: width
        // At least as high as the window, so the footer sits at the bottom of a tall one.
        contentHeight: Math.max(height, content.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            width: page.boxWidth
            height: scroller.contentHeight
            x: (scroller.width - width) / 2
            spacing: 0

            AuthLibraryHeader {
                Layout.fillWidth: true
                color: page.brandBlue
            }

            ColumnLayout {
                id: form
                objectName: "authLibraryForm"
                Layout.fillWidth: true
                // A nested layout would share out the spare height between the form's rows.
                Layout.fillHeight: false
                Layout.maximumWidth: 560
                Layout.alignment: Qt.AlignHCenter
                Layout.leftMargin: page.sidePadding
                Layout.rightMargin: page.sidePadding
                Layout.topMargin: 24
                spacing: 16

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
                    enabled: page.controller && page.controller.buttonState !== ButtonState.Loading
                    isError: page.controller ? page.controller.isError : false
                    errorText: page.controller ? page.controller.errorMessage : ""
                    autofocus: true
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhPreferUppercase
                    onChanged: (text) => page.controller.onKodeChanged(text)
                    // Enter looks the library up whatever the state of "Lanjut".
                    onSubmitted: page.controller.onSubmit()
                    onTappedOutside: clearFocus()
                }
                // The stored code arrives after the field is built.
                Binding {
                    target: kodeField
                    property: "text"
                    value: page.controller ? page.controller.kode : ""
                }

                AppButton {
                    id: lanjutButton
                    objectName: "lanjutButton"
                    text: "Lanjut"
                    buttonState: page.controller ? page.controller.buttonState : ButtonState.Disable
                    backgroundColor: page.brandBlue
                    foregroundColor: "white"
                    onClicked: page.controller.onSubmit()
                }

                AppButton {
                    id: daftarAkunButton
                    objectName: "daftarAkunButton"
                    type: ButtonType.Outlined
                    text: "Daftar Akun"
                    foregroundColor: page.brandBlue
                    borderColor: page.brandBlue
                    onClicked: page.controller.showRegisterInfo()
                }
            }

            // Pushes the footer to the bottom of a tall window.
            Item {
                Layout.fillHeight: true
                Layout.minimumHeight: 32
            }

            AuthLibraryFooter {
                Layout.fillWidth: true
                Layout.fillHeight: false
                Layout.bottomMargin: 24
            }
        }
    }
}
