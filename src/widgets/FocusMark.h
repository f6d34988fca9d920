#pragma once

#include <QFocusFrame>
#include <QPointer>

class QWindow;

// Where the keyboard stands on a skinned window: a dotted rectangle in the skin's cream, just
// inside the image button that has the focus, drawn over whatever lies on that button (the
// search lamp). As desktop systems show focus cues, it shows only once the keyboard has been
// used in the window, and a press of a mouse button there hides it until the next key.
// Being a focus frame, screen readers pass it over.
class FocusMark : public QFocusFrame {
    Q_OBJECT
public:
    // How far inside the button's bounds the dots run, in window pixels.
    static constexpr int kInset = 4;

    // The mark of the window the widget lies on, made when first asked for.
    static FocusMark *Of(QWidget *widget);

    // A button took the keyboard; byKeyboard when a key moved it there (Tab, Shift+Tab).
    void FocusIn(QWidget *button, bool byKeyboard);
    void FocusOut(QWidget *button);
    // A key went to the button that has the focus: from now on the focus is marked.
    void KeyUsed();

    // The button marked on the screen, or null.
    QWidget *Marked() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusMark(QWidget *window);
    void WatchMouse();
    void Place();

    QPointer<QWidget> button_;  // has the focus
    QPointer<QWindow> watched_; // whose mouse presses hide the mark
    bool keyboardUsed_ = false;
};
