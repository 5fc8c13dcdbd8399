/*
 * Gives Qt Quick text inputs and text edits an accessibility interface that can both read and
 * write their text. install() registers create() as a factory, and create() wraps each matching
 * item in a guarded pointer; nearly every method checks that pointer first, so an interface that
 * outlives its field reports itself invalid and answers with empty values. Reads go through
 * shownText(), which masks passwords, while edits go through realText() and the field's own
 * invokable insert, remove, select and positionAt methods. Name, description and role come from
 * the Accessible attached object found among the item's children.
 */
#include "app/editable_text_access.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Values of the text fields' echoMode (TextInput.Normal, NoEcho, Password, PasswordEchoOnEdit).
constexpr int kEchoNoEcho = 1;

// An item is on the accessibility tree once QML gave it an Accessible attached object; Qt keeps
// that object as a child of the item.
QObject *accessibleAttached(const QObject *item) {
    const auto children = item->children();
    // Matches by class name only; the first child of that class is taken.
    for (QObject *child : children)
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    return nullptr;
}

bool isTextItem(const QString &className) {
    // Exact names: a derived field class still matches once Qt's walk up its class names reaches
    // one of these two.
    return className == u"QQuickTextInput" || className == u"QQuickTextEdit";
}

} // namespace

EditableTextAccess::EditableTextAccess(QQuickItem *field)
    : m_field(field) {}

void EditableTextAccess::install() {
    QAccessible::installFactory(&EditableTextAccess::create);
}

// Qt asks factories with each class name of the object from the most derived one up, and Qt
// Quick's own factory answers only at "QQuickItem": the text classes below it come first.
QAccessibleInterface *EditableTextAccess::create(const QString &className, QObject *object) {
    // The cast keeps out any object that is not a Quick item but reports one of the two names.
    auto *item = qobject_cast<QQuickItem *>(object);
    return item && isTextItem(className) ? new EditableTextAccess(item) : nullptr;
}

bool EditableTextAccess::isValid() const {
    // The guarded pointer turns null when the field is destroyed, so the interface then reports
    // itself invalid.
    return !m_field.isNull();
}

QObject *EditableTextAccess::object() const {
    return m_field;
}

QWindow *EditableTextAccess::window() const {
    return m_field ? m_field->window() : nullptr;
}

// The nearest item above that is on the tree, else the window, as for every other Quick item.
QAccessibleInterface *EditableTextAccess::parent() const {
    if (!m_field)
        return nullptr;
    QQuickWindow *win = m_field->window();
    const QQuickItem *top = win ? win->contentItem() : nullptr;
    // The walk stops at the window's content item. For a field in a plain Column inside a
    // Rectangle that sets an Accessible role, the Rectangle's interface is returned; with no such
    // item, the window's.
    for (QQuickItem *up = m_field->parentItem(); up; up = up->parentItem()) {
        if (up == top)
            break;
        if (accessibleAttached(up))
            return QAccessible::queryAccessibleInterface(up);
    }
    return win ? QAccessible::queryAccessibleInterface(win) : nullptr;
}

QAccessibleInterface *EditableTextAccess::child(int) const {
    return nullptr;
}

int EditableTextAccess::childCount() const {
    return 0;
}

int EditableTextAccess::indexOfChild(const QAccessibleInterface *) const {
    return -1;
}

QAccessibleInterface *EditableTextAccess::childAt(int, int) const {
    return nullptr;
}

QVariant EditableTextAccess::attached(const char *name) const {
    const QObject *a = m_field ? accessibleAttached(m_field) : nullptr;
    return a ? a->property(name) : QVariant();
}

bool EditableTextAccess::isPassword() const {
    const QVariant echo = m_field ? m_field->property("echoMode") : QVariant();
    // Echo mode 0 is Normal, so NoEcho, Password and PasswordEchoOnEdit all count as password; a
    // TextEdit has no echoMode, which gives an invalid variant and so no password.
    return echo.isValid() && echo.toInt() != 0;
}

bool EditableTextAccess::isWritable() const {
    // This gates both the editable interface and every edit below.
    return m_field && m_field->isEnabled() && m_field->isVisible() &&
           !m_field->property("readOnly").toBool();
}

QString EditableTextAccess::realText() const {
    return m_field ? m_field->property("text").toString() : QString();
}

QString EditableTextAccess::shownText() const {
    // isPassword() is false without a field, so the dereferences below run only with one.
    if (!isPassword())
        return realText();
    if (m_field->property("echoMode").toInt() == kEchoNoEcho)
        return {};
    // A password "abc" with no passwordCharacter set shows as three bullets; a mask of "*#" uses
    // only its first character, giving "***".
    QString mask = m_field->property("passwordCharacter").toString();
    if (mask.isEmpty())
        mask = QStringLiteral("\u2022");
    return mask.left(1).repeated(realText().size());
}

QString EditableTextAccess::text(QAccessible::Text t) const {
    if (!m_field)
        return {};
    switch (t) {
    case QAccessible::Name: {
        // Qt Quick gives no name for a password field; its label names it all the same, and
        // the label holds nothing of what was typed.
        for (const QVariant &name : {attached("name"), m_field->property("accessibleLabel"),
                                     m_field->property("placeholderText")})
            if (!name.toString().isEmpty())
                return name.toString();
        return {};
    }
    case QAccessible::Description:
        return attached("description").toString();
    case QAccessible::Value:
        // The value is the shown text, so a password field reads out only its mask.
        return shownText();
    default:
        return {};
    }
}

void EditableTextAccess::setText(QAccessible::Text t, const QString &text) {
    // Writing the value replaces the whole content through the field's own edits.
    if (t == QAccessible::Value)
        replaceText(0, characterCount(), text);
}

QRect EditableTextAccess::toScreen(const QRectF &local) const {
    if (!m_field || !m_field->window())
        return {};
    const QRect scene = m_field->mapRectToScene(local).toAlignedRect();
    // Scene coordinates plus the window's screen origin: a rect at scene (10, 20) in a window at
    // (100, 200) lands at (110, 220).
    return scene.translated(m_field->window()->mapToGlobal(QPoint(0, 0)));
}

QRect EditableTextAccess::rect() const {
    return m_field ? toScreen(QRectF(0, 0, m_field->width(), m_field->height())) : QRect();
}

QAccessible::Role EditableTextAccess::role() const {
    const int given = attached("role").toInt();
    // A missing or zero role gives the EditableText default.
    return given > 0 ? QAccessible::Role(given) : QAccessible::EditableText;
}

QAccessible::State EditableTextAccess::state() const {
    QAccessible::State s;
    if (!m_field) {
        s.invalid = true;
        return s;
    }
    const bool writable = isWritable();
    s.invisible = !m_field->isVisible();
    s.disabled = !m_field->isEnabled();
    s.focusable = m_field->isEnabled();
    s.focused = m_field->hasActiveFocus();
    s.editable = writable;
    s.readOnly = !writable;
    s.selectableText = !isPassword();
    s.passwordEdit = isPassword();
    s.multiLine = m_field->inherits("QQuickTextEdit");
    if (QQuickWindow *win = m_field->window()) {
        const QRectF seen(0, 0, win->width(), win->height());
        // The field counts as offscreen only when its scene rect misses the window's area
        // entirely.
        s.offscreen = !seen.intersects(
            m_field->mapRectToScene(QRectF(0, 0, m_field->width(), m_field->height())));
    }
    return s;
}

void *EditableTextAccess::interface_cast(QAccessible::InterfaceType type) {
    switch (type) {
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface *>(this);
    case QAccessible::EditableTextInterface:
        // While the field is disabled, hidden or read-only, no editable interface is offered.
        return isWritable() ? static_cast<QAccessibleEditableTextInterface *>(this) : nullptr;
    case QAccessible::ActionInterface:
        return static_cast<QAccessibleActionInterface *>(this);
    default:
        return nullptr;
    }
}

void EditableTextAccess::selection(int selectionIndex, int *startOffset, int *endOffset) const {
    *startOffset = *endOffset = 0;
    if (!m_field || selectionIndex != 0)
        return;
    *startOffset = m_field->property("selectionStart").toInt();
    *endOffset = m_field->property("selectionEnd").toInt();
}

int EditableTextAccess::selectionCount() const {
    int start = 0;
    int end = 0;
    selection(0, &start, &end);
    // An empty selection (start equal to end) counts as none.
    return start != end ? 1 : 0;
}

void EditableTextAccess::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void EditableTextAccess::removeSelection(int selectionIndex) {
    if (m_field && selectionIndex == 0)
        QMetaObject::invokeMethod(m_field, "deselect");
}

void EditableTextAccess::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (m_field && selectionIndex == 0)
        QMetaObject::invokeMethod(m_field, "select", Q_ARG(int, startOffset),
                                  Q_ARG(int, endOffset));
}

int EditableTextAccess::cursorPosition() const {
    return m_field ? m_field->property("cursorPosition").toInt() : 0;
}

void EditableTextAccess::setCursorPosition(int position) {
    if (m_field)
        m_field->setProperty("cursorPosition", qBound(0, position, characterCount()));
}

QString EditableTextAccess::text(int startOffset, int endOffset) const {
    const QString shown = shownText();
    // With shown text "hello", text(1, -1) gives "ello", and text(7, 9) clamps the end to 5 and
    // the start to 5, giving "".
    if (endOffset < 0 || endOffset > shown.size())
        endOffset = shown.size();
    startOffset = qBound(0, startOffset, endOffset);
    return shown.mid(startOffset, endOffset - startOffset);
}

int EditableTextAccess::characterCount() const {
    return int(shownText().size());
}

QRect EditableTextAccess::characterRect(int offset) const {
    if (!m_field)
        return {};
    QRectF box;
    // positionToRectangle answers in the field's own coordinates; toScreen then converts them.
    QMetaObject::invokeMethod(m_field, "positionToRectangle", Q_RETURN_ARG(QRectF, box),
                              Q_ARG(int, offset));
    return toScreen(box);
}

int EditableTextAccess::offsetAtPoint(const QPoint &point) const {
    if (!m_field || !m_field->window())
        return -1;
    // Undoes toScreen: screen point minus window origin gives the scene point, which is then
    // mapped into the field.
    const QPointF scene = point - m_field->window()->mapToGlobal(QPoint(0, 0));
    const QPointF local = m_field->mapFromScene(scene);
    int offset = -1;
    QMetaObject::invokeMethod(m_field, "positionAt", Q_RETURN_ARG(int, offset),
                              Q_ARG(qreal, local.x()), Q_ARG(qreal, local.y()));
    return offset;
}

void EditableTextAccess::scrollToSubstring(int, int) {}

QString EditableTextAccess::attributes(int, int *startOffset, int *endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// The field's own insert and remove run as the keyboard's edits do: the length limit and the
// validator apply and the field reports an edit by the user, which is what the forms listen to.
void EditableTextAccess::deleteText(int startOffset, int endOffset) {
    if (!isWritable())
        return;
    const int count = int(realText().size());
    // The offsets are clamped to the real text. With a length of 4, deleteText(2, -1) calls
    // remove(2, 4).
    if (endOffset < 0 || endOffset > count)
        endOffset = count;
    startOffset = qBound(0, startOffset, endOffset);
    if (startOffset < endOffset)
        QMetaObject::invokeMethod(m_field, "remove", Q_ARG(int, startOffset),
                                  Q_ARG(int, endOffset));
}

void EditableTextAccess::insertText(int offset, const QString &text) {
    if (!isWritable() || text.isEmpty())
        return;
    offset = qBound(0, offset, int(realText().size()));
    QMetaObject::invokeMethod(m_field, "insert", Q_ARG(int, offset), Q_ARG(QString, text));
}

void EditableTextAccess::replaceText(int startOffset, int endOffset, const QString &text) {
    deleteText(startOffset, endOffset);
    // qMax mirrors deleteText's clamp: replaceText(-3, 2, "x") removes 0 to 2 and then inserts at
    // 0.
    insertText(qMax(0, startOffset), text);
}

QStringList EditableTextAccess::actionNames() const {
    return {setFocusAction()};
}

void EditableTextAccess::doAction(const QString &actionName) {
    // Focus is taken only while the field is enabled.
    if (m_field && actionName == setFocusAction() && m_field->isEnabled())
        m_field->forceActiveFocus(Qt::OtherFocusReason);
}

QStringList EditableTextAccess::keyBindingsForAction(const QString &) const {
    return {};
}
