#pragma once

#include "shell/controller.h"

#include <QStringList>

// A controller that records its lifecycle in a shared journal ("Name:init", "Name:close").
class FakeController : public Controller {
    Q_OBJECT
public:
    explicit FakeController(QString name, QStringList *journal)
        : m_name(std::move(name))
        , m_journal(journal) {}
    void onInit() override {
        ++inits;
        if (m_journal)
            m_journal->append(m_name + QStringLiteral(":init"));
    }
    void onClose() override {
        ++closes;
        if (m_journal)
            m_journal->append(m_name + QStringLiteral(":close"));
    }
    int inits = 0;
    int closes = 0;
    QString text; // stands for state a screen keeps in its controller

private:
    QString m_name;
    QStringList *m_journal;
};
