/*
 * Builds accordion rows for the help screen and tracks the one open answer by a serial, not by row
 * or id. rowsOf gives each question a fresh serial from a counter shared by all loads. data()
 * works out isOpen by comparing a row's serial with m_openSerial, and setOpenSerial announces the
 * rows that changed. A reset loads new serials, so the open row then becomes -1.
 */
#include "presentation/faq/faq_list_model.h"

#include "shared/card_text.h"

namespace {

// An absent text is passed on as a null variant, so CardText::orDash can put a dash in its place.
QString orDash(const std::optional<QString> &text) {
    return CardText::orDash(text ? QVariant(*text) : QVariant());
}

} // namespace

FaqListModel::FaqListModel(QObject *parent)
    : PagedListModel({"serial", "pertanyaan", "jawaban", "isOpen", "record"}, parent) {
    // The questions come in one answer.
    setPaged(false);
    // New rows never hold the serial that was open, but the row the view shows as open moves.
    connect(this, &QAbstractItemModel::modelReset, this, &FaqListModel::openRowChanged);
}

QVariant FaqListModel::data(const QModelIndex &index, int role) const {
    if (role == IsOpenRole) {
        const QVariant serial = PagedListModel::data(index, SerialRole);
        if (!serial.isValid())
            return {};
        // Serial 0 means that no answer is open. A counter starting at 0 and pre-incremented never
        // hands out 0.
        return m_openSerial != 0 && serial.toULongLong() == m_openSerial;
    }
    return PagedListModel::data(index, role);
}

PagedListModel::PageRows FaqListModel::rowsOf(const api::faq::ModelFaq &page) {
    // Answers are read on the UI thread only.
    static quint64 lastSerial = 0;
    PageRows out;
    out.received = page.listFAQ.size();
    out.rows.reserve(page.listFAQ.size());
    for (const api::faq::FAQ &faq : page.listFAQ)
        out.rows.append(Row{QVariant::fromValue(++lastSerial), orDash(faq.pertanyaan),
                            orDash(faq.jawaban), false, QVariant::fromValue(faq)});
    return out;
}

quint64 FaqListModel::serialAt(int row) const {
    return value(row, SerialRole).toULongLong();
}

std::optional<api::faq::FAQ> FaqListModel::recordAt(int row) const {
    const QVariant record = value(row, RecordRole);
    if (!record.canConvert<api::faq::FAQ>())
        return std::nullopt;
    return record.value<api::faq::FAQ>();
}

int FaqListModel::rowOfSerial(quint64 serial) const {
    if (serial == 0)
        return -1;
    for (int row = 0; row < count(); ++row)
        if (serialAt(row) == serial)
            return row;
    return -1;
}

int FaqListModel::openRow() const {
    return rowOfSerial(m_openSerial);
}

void FaqListModel::setOpenSerial(quint64 serial) {
    if (serial == m_openSerial)
        return;
    const int before = openRow();
    m_openSerial = serial;
    const int after = openRow();
    // Both the row that closes and the row that opens are redrawn. For example, going from open
    // row 2 to row 5 updates rows 2 and 5. A serial that is not in the list gives -1, so only the
    // old row is redrawn.
    for (const int row : {before, after})
        if (row >= 0)
            emit dataChanged(index(row), index(row), {IsOpenRole});
    if (before != after)
        emit openRowChanged();
}
