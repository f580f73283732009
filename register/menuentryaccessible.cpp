/*
 * Gives Qt's accessibility layer its own object for each entry of a menu or menu bar. Once the
 * factory is installed, Qt hands it an action, and the factory looks for the menu or bar that
 * holds it and wraps the two together. The wrapper stores no text or state: each answer is read
 * from the live action and its owner at the moment of the call. Both are held weakly, and most
 * methods use them unchecked, so isValid() must be true before those are called.
 */
#include "register/menuentryaccessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>

namespace {

// The key of a caption's "&" mark, as the toolkit's entries tell it.
QString mnemonic(const QString &caption)
{
    // Stopping one short keeps at(i + 1) in range; an "&" at the very end marks nothing.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        // A doubled "&" is stepped over as a pair. In "Save && E&xit" the pair is skipped and the
        // later "&x" gives the Alt text followed by "x".
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + caption.at(i + 1);
    }
    return QString();
}

// One entry of a menu or of the menu bar, as the toolkit's own entry behaves,
// with the object name as its description.
class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuEntryAccessible(QWidget *owner, QAction *action)
        : m_owner(owner)
        , m_action(action)
    { }

    bool isValid() const override { return m_owner && m_action; }
    QObject *object() const override { return m_action; }
    QWindow *window() const override
    {
        if (!m_owner)
            return nullptr;
        // A menu bar inside a window usually has no native window of its own, so the nearest
        // native parent answers for it.
        if (QWindow *w = m_owner->windowHandle())
            return w;
        const QWidget *native = m_owner->nativeParentWidget();
        return native ? native->windowHandle() : nullptr;
    }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_owner); }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu()) : nullptr;
    }
    int childCount() const override { return m_action->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *sub = child(0);
        return sub && sub->rect().contains(x, y) ? sub : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            QString caption = m_action->text();
            // "&&" is a shown ampersand, a single "&" marks the mnemonic.
            caption.replace(QLatin1String("&&"), QString(QChar(0xE000)));
            // The pairs are already parked on a private-use character, so this removes just the
            // single marks: "Save && E&xit" ends as "Save & Exit".
            caption.remove(QLatin1Char('&'));
            return caption.replace(QChar(0xE000), QLatin1Char('&'));
        }
        case QAccessible::Description:
            // The action's own name wins. An unnamed entry that opens a submenu takes the name of
            // that menu instead.
            if (!m_action->objectName().isEmpty() || !m_action->menu())
                return m_action->objectName();
            return m_action->menu()->objectName();
        case QAccessible::Accelerator:
            if (!m_action->shortcut().isEmpty())
                return m_action->shortcut().toString(QKeySequence::NativeText);
            return mnemonic(m_action->text());
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        QRect r;
        if (auto *bar = qobject_cast<QMenuBar *>(m_owner))
            r = bar->actionGeometry(m_action);
        else if (auto *menu = qobject_cast<QMenu *>(m_owner))
            r = menu->actionGeometry(m_action);
        // actionGeometry() counts from the owner's corner, while accessibility expects screen
        // coordinates.
        return r.translated(m_owner->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override
    {
        return m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_owner->isVisible() || !m_action->isVisible())
            s.invisible = true;
        if (auto *bar = qobject_cast<QMenuBar *>(m_owner))
            s.focused = bar->activeAction() == m_action;
        else if (auto *menu = qobject_cast<QMenu *>(m_owner))
            s.focused = menu->activeAction() == m_action;
        if (m_owner->style()->styleHint(QStyle::SH_Menu_MouseTracking))
            s.hotTracked = true;
        s.disabled = m_action->isSeparator() || !m_action->isEnabled();
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        s.hasPopup = m_action->menu() != nullptr;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast must come before the conversion to void*: with two base classes the action part
        // lies at another address than the object itself.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (m_action->isSeparator())
            return {};
        // An entry offers one action, and doAction() compares against these same two names.
        return { m_action->menu() ? showMenuAction() : pressAction() };
    }
    void doAction(const QString &name) override
    {
        if (!m_action->isEnabled())
            return;
        if (name == pressAction()) {
            // Later, not now: the entry may open a modal window, and the
            // screen reader waits for this call to return.
            QMetaObject::invokeMethod(m_action, &QAction::trigger, Qt::QueuedConnection);
        } else if (name == showMenuAction()) {
            // Showing works as a toggle: an open submenu is closed, otherwise the entry becomes
            // the active one of its bar or menu.
            if (m_action->menu() && m_action->menu()->isVisible())
                m_action->menu()->hide();
            else if (auto *bar = qobject_cast<QMenuBar *>(m_owner))
                bar->setActiveAction(m_action);
            else if (auto *menu = qobject_cast<QMenu *>(m_owner))
                menu->setActiveAction(m_action);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QWidget> m_owner;
    QPointer<QAction> m_action;
};

QAccessibleInterface *menuEntryFactory(const QString &key, QObject *object)
{
    // The key is a class name, and Qt also tries the base classes, so subclasses of QAction arrive
    // here too. Null lets Qt go on to its other factories.
    if (key != QLatin1String("QAction"))
        return nullptr;
    auto *action = static_cast<QAction *>(object);
    for (QObject *o : action->associatedObjects()) {
        // An action can sit in several widgets; the first menu or bar found becomes the owner, and
        // tool bars are passed over.
        if (qobject_cast<QMenu *>(o) || qobject_cast<QMenuBar *>(o))
            return new MenuEntryAccessible(static_cast<QWidget *>(o), action);
    }
    return nullptr;
}

} // namespace

void installMenuEntryAccessibility()
{
    // A function-local static runs the lambda on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(menuEntryFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
