#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QQuickItem;

// Qt Quick's text fields offer assistive tools their text to read but no way to write it, so a
// screen reader's or a voice control's typing never reaches a form. This interface stands in for
// Qt's own one on every Quick text field and text area: it reads out what the field shows (a
// password only as its mask), takes text written through the bridge as if it were typed (the
// field's validator, length limit and edit signals all apply) and moves the focus into the field.
class EditableTextAccess : public QAccessibleInterface,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface,
                           public QAccessibleActionInterface {
public:
    explicit EditableTextAccess(QQuickItem *field);

    // Registers the interface for Quick text fields; later calls do nothing.
    static void install();
    static QAccessibleInterface *create(const QString &className, QObject *object);

    // QAccessibleInterface
    [[nodiscard]] bool isValid() const override;
    [[nodiscard]] QObject *object() const override;
    [[nodiscard]] QWindow *window() const override;
    [[nodiscard]] QAccessibleInterface *parent() const override;
    [[nodiscard]] QAccessibleInterface *child(int index) const override;
    [[nodiscard]] int childCount() const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override;
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override;
    [[nodiscard]] QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    [[nodiscard]] QRect rect() const override;
    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    [[nodiscard]] int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    [[nodiscard]] int cursorPosition() const override;
    void setCursorPosition(int position) override;
    [[nodiscard]] QString text(int startOffset, int endOffset) const override;
    [[nodiscard]] int characterCount() const override;
    [[nodiscard]] QRect characterRect(int offset) const override;
    [[nodiscard]] int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    [[nodiscard]] QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

    // QAccessibleActionInterface
    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    [[nodiscard]] QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    [[nodiscard]] QVariant attached(const char *name) const;
    [[nodiscard]] bool isPassword() const;
    [[nodiscard]] bool isWritable() const;
    [[nodiscard]] QString realText() const;
    // What the field shows: its text, or one mask character per character of a password.
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] QRect toScreen(const QRectF &local) const;

    QPointer<QQuickItem> m_field;
};
