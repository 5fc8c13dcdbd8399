import QtQuick
import Toravi

// How to reach the library: its founding year, its (partly hidden) phone number and address.
Column {
    id: contact

    required property AboutLibraryController controller

    spacing: 12

    Text {
        text: "Hubungi Kami"
        font: AppTextStyle.ts16Bold
        color: AppTheme.onSurface
    }
    Row {
        width: contact.width

        InfoPair {
            width: contact.width / 2
            label: "Tahun Berdiri"
            value: contact.controller.tahunBerdiri
            valueObjectName: "libraryYear"
        }
        InfoPair {
            width: contact.width / 2
            label: "Nomor Telepon"
            value: contact.controller.noTelepon
            valueObjectName: "libraryPhone"
        }
    }
    InfoPair {
        width: contact.width
        label: "Alamat Perpustakaan"
        value: contact.controller.alamat
        valueObjectName: "libraryAddress"
    }
}
