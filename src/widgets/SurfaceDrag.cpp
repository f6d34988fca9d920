#include "SurfaceDrag.h"

#include <QMouseEvent>
#include <QWidget>

SurfaceDrag::SurfaceDrag(QWidget *window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

bool SurfaceDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // the second press of a double-click is a press too
        dragging_ = true;
        grab_ = static_cast<QMouseEvent *>(event)->position().toPoint();
        return true;
    case QEvent::MouseMove:
        // Reckoned from the pointer's place on the screen: on a busy machine several moves
        // queue up before the window has followed the first, and the window coordinates of
        // each still count from where the window stood when the pointer moved.
        if (dragging_) {
            const QPoint frame = window_->pos() - window_->geometry().topLeft();
            window_->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - grab_ + frame);
        }
        return dragging_;
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        return true;
    default:
        return false;
    }
}
