#include "ImageButtonAccessible.h"

#include "TImage.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QString>

#if QT_CONFIG(accessibility)

namespace {

const char *const kPictureWindow = "spieldexPictureWindow";

// A picture takes input only while the pointer may press it (TImage::SetEnabled).
bool TakesInput(const QWidget *picture)
{
    return !picture->testAttribute(Qt::WA_TransparentForMouseEvents);
}

class ImageAccessible : public QAccessibleWidget {
public:
    explicit ImageAccessible(TImage *image) : QAccessibleWidget(image, QAccessible::Graphic) {}

    QAccessible::Role role() const override { return IsButton() ? QAccessible::Button : QAccessible::Graphic; }

    // The tooltip is the label again: a reader would say the name twice.
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Description ? widget()->accessibleDescription() : QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (!IsButton())
            state.focusable = false;
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (IsButton())
            names.prepend(pressAction());
        return names;
    }

    // Pressed later, from the event loop, as Qt's own buttons are: a dialog the button opens
    // does not hold up the screen reader's call.
    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        QPointer<TImage> image = static_cast<TImage *>(widget());
        QMetaObject::invokeMethod(
            image.data(),
            [image] {
                if (image && image->isVisible() && TakesInput(image))
                    emit image->Click();
            },
            Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    bool IsButton() const { return TakesInput(widget()) && !widget()->accessibleName().isEmpty(); }
};

// Whether a child says anything: a picture without a name is decoration.
bool SaysSomething(QWidget *child)
{
    const QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(child);
    return iface && !(iface->role() == QAccessible::Graphic && iface->text(QAccessible::Name).isEmpty());
}

class PictureWindowAccessible : public QAccessibleWidget {
public:
    explicit PictureWindowAccessible(QWidget *window)
        : QAccessibleWidget(window, window->inherits("QDialog") ? QAccessible::Dialog : QAccessible::Window)
    {
    }

    int childCount() const override { return int(Shown().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> shown = Shown();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object())
            return -1;
        return int(Shown().indexOf(qobject_cast<QWidget *>(child->object())));
    }

    // The pictures overlap (the page lies under the buttons): the topmost one there.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QList<QWidget *> shown = Shown();
        for (auto at = shown.crbegin(); at != shown.crend(); ++at) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(*at);
            if (iface && iface->rect().contains(x, y))
                return iface;
        }
        return nullptr;
    }

private:
    // Bottom to top, which is the page's reading order: the page first, then its buttons. A
    // child wholly under a listed one above it (the arrows under the table view's grid) is
    // out of the pointer's reach, and so out of the reader's.
    QList<QWidget *> Shown() const
    {
        QList<QWidget *> shown;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (!child || child->isWindow() || child->isHidden() || !SaysSomething(child))
                continue;
            shown.removeIf([child](const QWidget *below) { return child->geometry().contains(below->geometry()); });
            shown.append(child);
        }
        return shown;
    }
};

QAccessibleInterface *MakeInterface(const QString &className, QObject *object)
{
    if (className == QStringLiteral("TImage"))
        return new ImageAccessible(static_cast<TImage *>(object));
    if (object && object->isWidgetType() && object->property(kPictureWindow).toBool())
        return new PictureWindowAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void InstallImageAccessibility()
{
    QAccessible::installFactory(MakeInterface); // a second time changes nothing
}

void MarkPictureWindow(QWidget *window)
{
    InstallImageAccessibility();
    window->setProperty(kPictureWindow, true);
}

void PictureWindowChanged(QWidget *window)
{
    QAccessibleEvent event(window, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void SetAccessibleNameOf(QWidget *widget, const QString &name)
{
    widget->setAccessibleName(name);
}

void SetAccessibleDescriptionOf(QWidget *widget, const QString &description)
{
    widget->setAccessibleDescription(description);
}

#else

void InstallImageAccessibility() {}
void MarkPictureWindow(QWidget *) {}
void PictureWindowChanged(QWidget *) {}
void SetAccessibleNameOf(QWidget *, const QString &) {}
void SetAccessibleDescriptionOf(QWidget *, const QString &) {}

#endif
