#pragma once

#include "api/katalog_perpus/katalog_perpus_model.h"
#include "shared/list/paged_list_model.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// A library's book categories as the home screen's cells show them, in display order. Each row
// carries the cell's label and icon and the category itself, the argument of "/category".
class CategoryListModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The categories belong to the home controller")

public:
    // In the order of the role names.
    enum Role {
        CategoryIdRole = Qt::UserRole + 1, // "categoryId"
        NamaRole,                          // "nama": the label, "-" when absent
        IconSourceRole,                    // "iconSource": where the strip's icon comes from
        NetworkIconRole,                   // "networkIcon": the public asset of the icon
        IsAllRole,                         // "isAll": the cell that opens every category
        ArgumentRole,                      // "argument": the category, for "/category"
    };
    Q_ENUM(Role)

    struct Icon {
        QUrl source;
        bool local = false;
    };

    static inline const QString kAllLabel = QStringLiteral("Semua");
    static inline const QString kAllIcon = QStringLiteral("assets/icons/all-category.svg");

    explicit CategoryListModel(QObject *parent = nullptr);

    // Shows the categories that were not deleted, sorted by their display order.
    void setCategories(QList<api::katalog_perpus::KatalogBukuPerpustakaan> categories);
    [[nodiscard]] const QList<api::katalog_perpus::KatalogBukuPerpustakaan> &categories() const {
        return m_categories;
    }

    // Ascending display order. A category without one does not move: it compares equal to any
    // other, while on the other side of a comparison a missing order counts as 0. Such a rule
    // is no strict order, so the sort is a plain insertion sort whose outcome is fixed.
    static void sortByDisplayOrder(QList<api::katalog_perpus::KatalogBukuPerpustakaan> &list);
    // A reference whose part after its last "." names an SVG picture is one of the
    // application's own pictures (when it has one of that name); any other is a public asset.
    [[nodiscard]] static Icon iconOf(const api::katalog_perpus::KatalogBukuPerpustakaan &category);
    [[nodiscard]] static Row rowOf(const api::katalog_perpus::KatalogBukuPerpustakaan &category);
    [[nodiscard]] static Row allRow();

private:
    QList<api::katalog_perpus::KatalogBukuPerpustakaan> m_categories;
};

// The one row of category cells on the home screen: with at least `columns` categories, the
// first columns - 1 and a last "Semua" cell; with fewer, all of them.
class CategoryStripModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CategoryListModel *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    explicit CategoryStripModel(QObject *parent = nullptr);

    [[nodiscard]] CategoryListModel *source() const { return m_source; }
    void setSource(CategoryListModel *source);
    [[nodiscard]] int columns() const { return m_columns; }
    void setColumns(int columns);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceChanged();
    void columnsChanged();
    void countChanged();

private:
    void rebuild();

    QPointer<CategoryListModel> m_source;
    int m_columns = 4;
    QList<PagedListModel::Row> m_rows;
};
