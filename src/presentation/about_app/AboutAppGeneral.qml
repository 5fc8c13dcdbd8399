pragma ComponentBehavior: Bound

import QtQuick
import Toravi

// Who made the application and what it offers: logo, name, motto, the description and the
// highlights.
Column {
    id: general

    // Width of the window: the logo takes half of it.
    property real windowWidth: width

    spacing: 12

    Image {
        objectName: "aboutAppLogo"
        anchors.horizontalCenter: parent.horizontalCenter
        // Half the window, kept to a sensible size on a wide desktop.
        width: Math.min(general.windowWidth / 2, 240)
        height: width
        source: "qrc:/assets/logo/velanto-toravi-logo.png"
        sourceSize.width: 512
        sourceSize.height: 512
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
    Text {
        width: general.width
        text: "VELANTO TORAVI"
        font: AppTextStyle.ts20Bold
        color: AppTheme.onSurface
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "aboutAppTagline"
        width: general.width
        textFormat: Text.StyledText
        text: "<b>VELANTO TORAVI</b>, Perpustakaan Digital Untuk Semua"
        font: AppTextStyle.ts14Light
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
    }
    Text {
        width: general.width
        textFormat: Text.StyledText
        text: "<b>VELANTO TORAVI</b> adalah platform perpustakaan digital bagi sekolah-sekolah di "
              + "Indonesia. Melalui aplikasi ini, siswa dapat meminjam atau menyewa buku digital "
              + "dengan beragam tema, di mana saja dan kapan saja, sejalan dengan semangat "
              + "kurikulum nasional untuk menumbuhkan budaya literasi di sekolah."
        font: AppTextStyle.ts12Light
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignJustify
    }
    Column {
        width: general.width
        spacing: 2

        Text {
            text: "Fitur Unggulan: "
            font: AppTextStyle.ts12Bold
            color: AppTheme.onSurface
        }
        Repeater {
            objectName: "aboutAppFeatures"
            model: AboutApp.features
            Text {
                required property string modelData
                width: general.width
                text: modelData
                font: AppTextStyle.ts12Light
                color: AppTheme.onSurface
                wrapMode: Text.Wrap
            }
        }
    }
    Text {
        width: general.width
        text: "Sekolah mitra VELANTO TORAVI tergabung dalam jaringan peningkatan literasi, "
              + "tempat perpustakaan sekolah saling berbagi koleksi dan semangat membaca agar "
              + "minat baca siswa terus tumbuh."
        font: AppTextStyle.ts12Light
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignJustify
    }
    Text {
        width: general.width
        text: "VELANTO TORAVI hadir sebagai langkah maju literasi digital bagi pustakawan, siswa, "
              + "dan sekolah: mengelola, meminjam, dan membaca buku kini lebih mudah dalam satu "
              + "aplikasi."
        font: AppTextStyle.ts12Light
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignJustify
    }
}
