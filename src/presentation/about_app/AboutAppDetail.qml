import QtQuick
import Toravi

// When the application was released and last updated.
Column {
    id: detail
    spacing: 8

    Text {
        text: "Detail Aplikasi"
        font: AppTextStyle.ts16Bold
        color: AppTheme.onSurface
    }
    Row {
        width: detail.width

        InfoPair {
            width: detail.width / 2
            label: "Dirilis tanggal"
            value: AboutApp.releaseDate
            valueObjectName: "releaseDate"
        }
        InfoPair {
            width: detail.width / 2
            label: "Diupdate tanggal"
            value: AboutApp.updateDate()
            valueObjectName: "updateDate"
        }
    }
}
