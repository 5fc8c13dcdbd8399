#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

// Collects the lines of one logging category while it lives, instead of printing them; lines
// of other categories go on to the previous handler (and so to QtTest).
class LogCapture {
public:
    explicit LogCapture(QByteArray category);
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Every captured line, in order.
    [[nodiscard]] QStringList lines() const { return m_lines; }
    // Only the warnings (and worse).
    [[nodiscard]] QStringList warnings() const { return m_warnings; }
    void clear() {
        m_lines.clear();
        m_warnings.clear();
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QByteArray m_category;
    QStringList m_lines;
    QStringList m_warnings;
    QtMessageHandler m_previous = nullptr;
};
