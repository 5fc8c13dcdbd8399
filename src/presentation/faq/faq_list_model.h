#pragma once

#include "api/faq/faq_model.h"
#include "shared/list/paged_list_model.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

// The questions of the help screen, in server order, as accordion cards. At most one answer is
// open. A question is known by the load it came with, not by its id: a refresh brings new
// records, so the answer that was open before it closes.
class FaqListModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The questions belong to the help screen's controller")
    // Row of the open answer in the list shown; -1 when none is open.
    Q_PROPERTY(int openRow READ openRow NOTIFY openRowChanged)

public:
    // In the order of the role names.
    enum Role {
        SerialRole = Qt::UserRole + 1, // "serial": which load and place the question came with
        PertanyaanRole,                // "pertanyaan": the question, "-" when absent
        JawabanRole,                   // "jawaban": the answer, "-" when absent
        IsOpenRole,                    // "isOpen": its answer is open
        RecordRole,                    // "record": the question as the service sent it
    };
    Q_ENUM(Role)

    explicit FaqListModel(QObject *parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

    // The rows of one answer of the service; every question gets a serial never given before.
    // It reads nothing of a model: an answer may arrive after its model is gone, or after a
    // newer answer, and is dropped then.
    [[nodiscard]] static PageRows rowsOf(const api::faq::ModelFaq &page);

    // The question at `row` as the service sent it; none outside the list.
    [[nodiscard]] std::optional<api::faq::FAQ> recordAt(int row) const;
    [[nodiscard]] quint64 serialAt(int row) const;

    // Opens the answer of the question with this serial and closes any other; 0 closes all.
    // A serial no longer in the list leaves every answer closed.
    void setOpenSerial(quint64 serial);
    [[nodiscard]] quint64 openSerial() const { return m_openSerial; }
    [[nodiscard]] int openRow() const;

signals:
    void openRowChanged();

private:
    [[nodiscard]] int rowOfSerial(quint64 serial) const;

    quint64 m_openSerial = 0;
};

Q_DECLARE_METATYPE(api::faq::FAQ)
