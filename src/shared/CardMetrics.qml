pragma Singleton
import QtQuick
import Toravi

// Sizes shared by the book cards and their placeholders, so a grid keeps its shape while it
// loads.
QtObject {
    readonly property real cardWidth: 150
    readonly property real coverHeight: 196
    readonly property real cardHeight: 300
    readonly property real horzCardHeight: 136
    readonly property real horzCoverWidth: 90
    readonly property real radius: 8
    readonly property color grey: AppTheme.greyText
    readonly property color cardBorder: AppTheme.cardBorder
}
