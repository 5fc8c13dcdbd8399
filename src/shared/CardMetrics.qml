pragma Singleton
import QtQuick
import Toravi

// Sizes shared by the book cards and their placeholders, so a grid keeps its shape while it
// loads.
QtObject {
    readonly property real cardWidth: 150
    readonly property real coverHeight: 196
    // The text parts of the cards grow with the member's text size, so that a title on two
    // lines leaves the last line of the card in sight.
    readonly property real textGrowth: Math.max(0, AppTextStyle.percent - 100) * 0.8
    readonly property real cardHeight: 300 + textGrowth
    readonly property real horzCardHeight: 136 + textGrowth
    readonly property real horzCoverWidth: 90
    readonly property real radius: 8
    readonly property color grey: AppTheme.greyText
    readonly property color cardBorder: AppTheme.cardBorder
}
