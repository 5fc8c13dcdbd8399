import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Toravi

// Every shared control in its states, for review.
Item {
    id: page
    implicitHeight: content.implicitHeight + 48

    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)

    component Heading: Text {
        Layout.fillWidth: true
        Layout.topMargin: 12
        font: AppTextStyle.ts16Bold
        color: AppTheme.textStrong
    }

    ColumnLayout {
        id: content
        x: (page.width - width) / 2
        y: 24
        width: Math.min(page.width, ResponsiveHelper.getMaxContentWidth(page.width)) - 2 * page.pad
        spacing: 12

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: AppTheme.appBarHeight
            color: AppTheme.appBarBackground
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: 16
                text: "App bar · " + AppTheme.colorName + " · " + page.width + " px"
                font: AppTheme.appBarTitleFont
                color: AppTheme.appBarForeground
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: [AppTheme.primary, AppTheme.primaryContainer, AppTheme.secondary,
                        AppTheme.secondaryContainer, AppTheme.tertiary, AppTheme.tertiaryContainer,
                        AppTheme.surfaceVariant, AppTheme.outline, AppTheme.error]
                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 28
                    radius: 4
                    color: modelData
                }
            }
        }

        Heading { text: "Text styles" }
        Flow {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                model: ["ts10Light", "ts10Reg", "ts10Bold", "ts12Light", "ts12Reg", "ts12Bold",
                        "ts12CBold", "ts14Light", "ts14Reg", "ts14Bold", "ts16Reg", "ts16Bold",
                        "ts18Reg", "ts18Bold", "ts20Bold", "ts24Bold"]
                Text { text: modelData; font: AppTextStyle[modelData] }
            }
        }

        Heading { text: "Buttons" }
        GridLayout {
            Layout.fillWidth: true
            columns: page.width >= 600 ? 3 : 1
            columnSpacing: 12
            rowSpacing: 10
            Repeater {
                model: [
                    { t: ButtonType.Elevated, s: ButtonState.Enable, label: "Masuk" },
                    { t: ButtonType.Elevated, s: ButtonState.Disable, label: "Masuk" },
                    { t: ButtonType.Elevated, s: ButtonState.Loading, label: "Masuk" },
                    { t: ButtonType.Outlined, s: ButtonState.Enable, label: "Tutup" },
                    { t: ButtonType.Outlined, s: ButtonState.Disable, label: "Tutup" },
                    { t: ButtonType.Outlined, s: ButtonState.Loading, label: "Tutup" },
                    { t: ButtonType.Text, s: ButtonState.Enable, label: "Lupa password?" },
                    { t: ButtonType.Text, s: ButtonState.Disable, label: "Lupa password?" },
                    { t: ButtonType.Text, s: ButtonState.Loading, label: "Lupa password?" }
                ]
                AppButton {
                    type: modelData.t
                    buttonState: modelData.s
                    text: modelData.label
                }
            }
            AppButton {
                text: "Hubungi kami"
                backgroundColor: AppTheme.whatsappGreen
                iconSource: "qrc:/assets/icons/whatsapp.svg"
            }
            AppButton {
                type: ButtonType.Outlined
                text: "Batal"
                foregroundColor: "red"
                borderColor: "red"
            }
        }

        Heading { text: "Text fields" }
        GridLayout {
            Layout.fillWidth: true
            columns: page.width >= 600 ? 2 : 1
            columnSpacing: 12
            rowSpacing: 16
            AppTextField { label: "Kode Perpustakaan"; autofocus: true }
            AppTextField { label: "Username"; text: "siswa01" }
            AppTextField {
                label: "Password"
                text: "rahasia123"
                obscureText: true
                suffixIcon: Item {
                    implicitWidth: 50
                    implicitHeight: 40
                    IconImage {
                        anchors.centerIn: parent
                        source: "qrc:/assets/icons/ui/eye-off.svg"
                        sourceSize.width: 22
                        sourceSize.height: 22
                        color: AppTheme.greyText
                    }
                }
            }
            AppTextField { label: "Pencarian..."; type: TextFieldType.Rounded }
            AppTextField {
                label: "Password"
                text: "salah"
                obscureText: true
                isError: true
                errorText: "Username atau password salah"
            }
            AppTextField { label: "Kode Voucher"; text: "ABC"; isError: true; errorText: "" }
            AppTextField { label: "Nama"; text: "Tidak bisa diubah"; enabled: false }
            AppTextField { label: "Ulasan"; maxLines: 3; text: "Buku ini sangat menarik dan mudah dipahami." }
        }

        Heading { text: "Book cards" }
        Flow {
            Layout.fillWidth: true
            spacing: 12
            BookCard {
                sampulId: "cover-a"
                judul: "Laskar Pelangi: Edisi Sekolah dengan Judul Panjang Sekali"
                penulis: "Andrea Hirata"
                harga: "15"
                jumlah: "3"
                isDiskon: true
                IconImage {
                    source: "qrc:/assets/icons/ui/heart.svg"
                    sourceSize.width: 18
                    sourceSize.height: 18
                    color: AppTheme.primary
                }
            }
            BookCard {
                sampulId: "cover-b"
                judul: "Bumi"
                penulis: "Tere Liye"
                harga: "0"
                jumlah: 12
            }
            BookCard {
                judul: "Matematika Dasar Kelas VII"
                penulis: ""
                harga: "2"
                jumlah: "0"
                isDiskon: true
            }
            BookCard {
                sampulId: "not-on-server"
                judul: "Sampul tidak termuat"
                penulis: "Penulis Dengan Nama Yang Sangat Panjang"
                harga: "x"
            }
            BookCardSkeleton {}
        }

        Heading { text: "Horizontal cards" }
        BookCardHorz {
            Layout.fillWidth: true
            sampulId: "cover-a"
            judul: "Laskar Pelangi: Edisi Sekolah dengan Judul Panjang Sekali Sampai Dua Baris"
            penulis: "Andrea Hirata"
            harga: "15"
            jumlah: "3"
            isDiskon: true
        }
        BookCardHorz {
            Layout.fillWidth: true
            judul: "Bumi"
            penulis: "Tere Liye"
            harga: "0"
            jumlah: "7"
        }
        BookCardSkeleton { Layout.fillWidth: true; horizontal: true }

        Heading { text: "Snack bar" }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 110
            clip: true
            Rectangle { anchors.fill: parent; color: AppTheme.coverPlaceholder }
            SnackbarHost {}
            Component.onCompleted: Snackbar.show(AppTheme.errorRed700, "Terjadi kesalahan koneksi", "Error 500")
        }

        Heading { text: "Empty list and divider" }
        EmptyList { Layout.fillWidth: true; text: "Rekomendasi buku masih kosong" }
        AppDivider { Layout.fillWidth: true; height: 24 }
        EmptyList { Layout.fillWidth: true; text: "Rata kiri"; textAlign: Text.AlignLeft }
    }
}
