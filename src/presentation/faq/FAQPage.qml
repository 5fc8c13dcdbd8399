pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Toravi

// The help screen: who to contact, and the frequently asked questions as an accordion. Pulling
// the page down (or F5) loads the questions again.
Page {
    id: page
    objectName: "faqPage"

    required property FAQController controller

    background: Rectangle { color: AppTheme.background }
    header: AppBar {
        title: "Pusat Bantuan"
        onBackClicked: Navigator.back()
    }

    Shortcut {
        sequence: "F5"
        enabled: page.visible
        onActivated: page.controller.refresh()
    }

    InfoScroller {
        id: scroller
        objectName: "faqScroller"
        anchors.fill: parent
        pullable: true

        Image {
            objectName: "faqLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            // Half the window, kept to a sensible size on a wide desktop.
            width: Math.min(page.width / 2, 240)
            height: width
            source: "qrc:/assets/logo/velanto-toravi-logo.png"
            sourceSize.width: 512
            sourceSize.height: 512
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
        Text {
            width: parent.width
            text: "VELANTO TORAVI"
            font: AppTextStyle.ts20Bold
            color: AppTheme.onSurface
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 16 }
        FAQContactBlock {
            width: parent.width
            heading: "Menemukan kendala perihal Aplikasi Velanto Toravi?"
            body: "Aplikasi mengalami masalah? berjalan tidak sebagaimana mestinya?"
            linkText: "Hubungi Kami!"
            linkObjectName: "hubungiKamiLink"
            onContact: page.controller.contactApp()
        }
        Item { width: 1; height: 8 }
        FAQContactBlock {
            width: parent.width
            heading: "Buku yang Anda cari tidak ada?"
            body: "Anda menemukan kendala perihal Buku atau hal-hal yang terkait dengan perpustakaan?"
            linkText: "Hubungi Perpustakaan!"
            linkObjectName: "hubungiPerpustakaanLink"
            onContact: page.controller.contactLibrary()
        }
        Item { width: 1; height: 24 }
        Text {
            width: parent.width
            text: "Daftar Pertanyaan Umum"
            font: AppTextStyle.ts16Bold
            color: AppTheme.onSurface
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 8 }
        FAQPlaceholders {
            objectName: "faqPlaceholders"
            width: parent.width
            visible: page.controller.faqs.loading
        }
        Column {
            objectName: "faqList"
            width: parent.width
            visible: !page.controller.faqs.loading

            Repeater {
                model: page.controller.faqs
                FAQCard {
                    required property int index
                    required pertanyaan
                    required jawaban
                    required isOpen
                    objectName: "faqCard" + index
                    width: parent ? parent.width : 0
                    onToggled: page.controller.toggle(index)
                }
            }
        }
    }

    PullIndicator {
        flickable: scroller
        onRefreshRequested: page.controller.refresh()
    }
}
