#pragma once

#include <QString>

// The dialogs of the two readers, named by their screen in the QML module.
namespace ReadRoutes {
inline const QString goToPage = QStringLiteral("presentation/read/ReadGoToPage.qml");
inline const QString review = QStringLiteral("presentation/read/ReadReviewDialog.qml");
inline const QString collectionGoToPage =
    QStringLiteral("presentation/read_collection/ReadCollectionGoToPage.qml");
inline const QString collectionReview =
    QStringLiteral("presentation/read_collection/ReadCollectionReviewDialog.qml");
} // namespace ReadRoutes
