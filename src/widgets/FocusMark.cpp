#include "FocusMark.h"

#include "SkinColours.h"

#include <QEvent>
#include <QPainter>
#include <QWindow>

FocusMark::FocusMark(QWidget *window) : QFocusFrame(window)
{
    hide();
}

FocusMark *FocusMark::Of(QWidget *widget)
{
    QWidget *window = widget->window();
    auto *mark = window->findChild<FocusMark *>(QString(), Qt::FindDirectChildrenOnly);
    if (!mark)
        mark = new FocusMark(window);
    mark->WatchMouse();
    return mark;
}

void FocusMark::WatchMouse()
{
    // The window system's window exists once the window has been shown, before any focus.
    QWindow *handle = parentWidget()->windowHandle();
    if (!handle || handle == watched_)
        return;
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = handle;
    handle->installEventFilter(this);
}

void FocusMark::FocusIn(QWidget *button, bool byKeyboard)
{
    button_ = button;
    keyboardUsed_ = keyboardUsed_ || byKeyboard;
    Place();
}

void FocusMark::FocusOut(QWidget *button)
{
    if (button_ == button)
        button_ = nullptr;
    Place();
}

void FocusMark::KeyUsed()
{
    if (keyboardUsed_)
        return;
    keyboardUsed_ = true;
    Place();
}

QWidget *FocusMark::Marked() const
{
    return isVisible() ? button_.data() : nullptr;
}

void FocusMark::Place()
{
    if (!button_ || !keyboardUsed_ || !button_->isVisible()) {
        hide();
        return;
    }
    setGeometry(QRect(button_->parentWidget()->mapTo(parentWidget(), button_->pos()), button_->size()));
    raise(); // over the button, and over any picture laid over it
    show();
    update();
}

bool FocusMark::eventFilter(QObject *watched, QEvent *event)
{
    // Every press of the window's, whichever widget takes it: a mouse user sees no mark.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (watched == watched_ && press && keyboardUsed_) {
        keyboardUsed_ = false;
        Place();
    }
    return false;
}

void FocusMark::paintEvent(QPaintEvent *)
{
    // Dots of one window pixel on every other pixel, as desktops draw a focus rectangle.
    QPainter painter(this);
    const QColor colour(SkinColour::Cream);
    const QRect r = rect().adjusted(kInset, kInset, -kInset, -kInset);
    const int right = r.x() + r.width() - 1, bottom = r.y() + r.height() - 1;
    for (int x = r.x(); x <= right; x += 2) {
        painter.fillRect(x, r.y(), 1, 1, colour);
        painter.fillRect(x, bottom, 1, 1, colour);
    }
    for (int y = r.y(); y <= bottom; y += 2) {
        painter.fillRect(r.x(), y, 1, 1, colour);
        painter.fillRect(right, y, 1, 1, colour);
    }
}
