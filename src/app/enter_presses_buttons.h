#pragma once

#include <QObject>

// Enter and Return press the focused button, as Space does: Qt Quick's buttons take Space only,
// and a keyboard user expects both. A button that handles Enter itself keeps its own handling;
// text fields and everything that is not a button are left alone.
class EnterPressesButtons : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Installed once on the application; it sees every key event before its item does.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_delivering = false;
};
