/*
 * Turns a library's catalogue categories into list rows and cuts a fixed-width strip from them.
 * CategoryListModel filters and sorts the categories it is given, builds one row of role values
 * per category and hands the rows to PagedListModel with paging off. CategoryStripModel holds a
 * guarded pointer to such a model and copies its rows again on each reset, insertion, removal,
 * layout or data change. Both models find a role's value at position role - (Qt::UserRole + 1) of
 * a row, the order of kRoleNames.
 */
#include "presentation/home/category_list_model.h"

#include "shared/card_text.h"
#include "shared/record_argument.h"
#include "shared/shared_utils.h"
#include "shared/vector_images.h"

#include <QFile>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;
using api::katalog_perpus::KatalogBukuPerpustakaan;

namespace {

// In the order of CategoryListModel::Role.
constexpr const char *kRoleNames[] = {"categoryId",  "nama",  "iconSource",
                                      "networkIcon", "isAll", "argument"};
// ArgumentRole is Qt::UserRole + 6, so there must be six names; adding a role without its name, or
// a name without its role, stops the build.
static_assert(std::size(kRoleNames) == int(CategoryListModel::ArgumentRole) - int(Qt::UserRole));

QByteArrayList categoryRoleNames() {
    QByteArrayList names;
    for (const char *n : kRoleNames)
        names.append(n);
    return names;
}

// A role's position in a row: CategoryIdRole gives 0 and ArgumentRole gives 5.
constexpr int column(CategoryListModel::Role role) {
    return role - (Qt::UserRole + 1);
}

QUrl vectorPicture(const QString &assetName) {
    return QUrl(u"image://"_s + QString::fromLatin1(VectorImages::kProviderId) + u"/"_s +
                assetName);
}

// Only pictures of the application's own bundle; a reference cannot reach anything else.
bool isBundledPicture(const QString &name) {
    return name.startsWith(u"assets/"_s) && !name.contains(u".."_s) &&
           QFile::exists(u":/"_s + name);
}

} // namespace

CategoryListModel::CategoryListModel(QObject *parent)
    : PagedListModel(categoryRoleNames(), parent) {
    // The categories all come in one call of setCategories, so there are no further pages.
    setPaged(false);
}

void CategoryListModel::setCategories(QList<KatalogBukuPerpustakaan> categories) {
    // The filtered, sorted list is kept so that categories() returns the categories in the order
    // of the rows.
    m_categories = api::katalog_perpus::liveCategories(categories);
    sortByDisplayOrder(m_categories);
    QList<Row> rows;
    rows.reserve(m_categories.size());
    for (const auto &c : std::as_const(m_categories))
        rows.append(rowOf(c));
    show(std::move(rows));
}

void CategoryListModel::sortByDisplayOrder(QList<KatalogBukuPerpustakaan> &list) {
    const auto compare = [](const KatalogBukuPerpustakaan &a, const KatalogBukuPerpustakaan &b) {
        if (!a.urutanDitampilkan)
            return 0;
        const qint64 other = b.urutanDitampilkan.value_or(0);
        return *a.urutanDitampilkan < other ? -1 : *a.urutanDitampilkan > other ? 1 : 0;
    };
    // An insertion sort that shifts only on a strict "greater", so equal items keep their order.
    // Trace with the orders [3, none, 1]: the missing order is inserted as b, counts as 0 and
    // passes 3, giving [none, 3, 1]. Then 1 passes 3 but stops at none, because a missing order on
    // the left compares equal, giving [none, 1, 3].
    for (qsizetype i = 1; i < list.size(); ++i) {
        KatalogBukuPerpustakaan item = list[i];
        qsizetype j = i;
        while (j > 0 && compare(list[j - 1], item) > 0) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = std::move(item);
    }
}

CategoryListModel::Icon CategoryListModel::iconOf(const KatalogBukuPerpustakaan &category) {
    const QString id = category.icon ? category.icon->id.value_or(QString()) : QString();
    if (id.isEmpty())
        return {};
    const QString extension = id.section(u'.', -1);
    if (extension.contains(u"svg"_s))
        return {isBundledPicture(id) ? vectorPicture(id) : QUrl(), true};
    return {Utils::publicAssetUrl(id), false};
}

CategoryListModel::Row CategoryListModel::rowOf(const KatalogBukuPerpustakaan &category) {
    Row row(qsizetype(std::size(kRoleNames)));
    const auto set = [&row](Role role, QVariant value) { row[column(role)] = std::move(value); };
    const QString iconId = category.icon ? category.icon->id.value_or(QString()) : QString();
    set(CategoryIdRole, category.id.value_or(QString()));
    set(NamaRole, CardText::orDash(category.nama.value_or(QString())));
    set(IconSourceRole, iconOf(category).source);
    set(NetworkIconRole, Utils::publicAssetUrl(iconId));
    set(IsAllRole, false);
    set(ArgumentRole, RecordArgument::toArgument(category));
    return row;
}

// The trailing strip cell has no id and no argument, and isAll is true so a view can tell it from
// a category.
CategoryListModel::Row CategoryListModel::allRow() {
    Row row(qsizetype(std::size(kRoleNames)));
    const auto set = [&row](Role role, QVariant value) { row[column(role)] = std::move(value); };
    set(CategoryIdRole, QString());
    set(NamaRole, kAllLabel);
    set(IconSourceRole, vectorPicture(kAllIcon));
    set(NetworkIconRole, QUrl());
    set(IsAllRole, true);
    set(ArgumentRole, QVariant());
    return row;
}

CategoryStripModel::CategoryStripModel(QObject *parent)
    : QAbstractListModel(parent) {}

void CategoryStripModel::setSource(CategoryListModel *source) {
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source.data(), nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &QAbstractItemModel::modelReset, this, &CategoryStripModel::rebuild);
        connect(m_source, &QAbstractItemModel::rowsInserted, this, &CategoryStripModel::rebuild);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, &CategoryStripModel::rebuild);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, &CategoryStripModel::rebuild);
        connect(m_source, &QAbstractItemModel::dataChanged, this, &CategoryStripModel::rebuild);
    }
    rebuild();
    emit sourceChanged();
}

void CategoryStripModel::setColumns(int columns) {
    // Any value below 1 is raised to 1, so 0 and -3 both give 1 and the strip always has room for
    // at least the "Semua" cell.
    columns = std::max(columns, 1);
    if (m_columns == columns)
        return;
    m_columns = columns;
    rebuild();
    emit columnsChanged();
}

void CategoryStripModel::rebuild() {
    const int before = rowCount();
    beginResetModel();
    m_rows.clear();
    if (m_source) {
        const auto &all = m_source->rows();
        // With 4 columns, six or four categories give the first three plus "Semua". Three
        // categories give those three alone, with no "Semua".
        if (all.size() >= m_columns) {
            m_rows = all.mid(0, m_columns - 1);
            m_rows.append(CategoryListModel::allRow());
        } else {
            m_rows = all;
        }
    }
    endResetModel();
    // count is notified only when the number of rows differs; the reset has already told views
    // about the new contents.
    if (rowCount() != before)
        emit countChanged();
}

int CategoryStripModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CategoryStripModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int c = role - (Qt::UserRole + 1);
    const auto &row = m_rows[index.row()];
    // A role outside the six, such as Qt::DisplayRole, gives c < 0 and an empty value.
    return c >= 0 && c < row.size() ? row[c] : QVariant();
}

QHash<int, QByteArray> CategoryStripModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < int(std::size(kRoleNames)); ++i)
        names.insert(Qt::UserRole + 1 + i, kRoleNames[i]);
    return names;
}
