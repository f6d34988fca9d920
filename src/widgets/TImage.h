#pragma once

#include <QImage>
#include <QWidget>

// A picture on a skinned window, shown unscaled from its top-left corner. Enabled with a
// click handler it is an image button; disabled it is still drawn but lets the pointer
// through to whatever lies below it. An image button takes the keyboard by Tab (never by a
// click), is pressed by Space and Enter as by the mouse, and leaves every other key to its
// window; a focus mark shows it has the keyboard once the keyboard has been used.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent, const QString &name, const QRect &bounds);

    // The picture that renderers draw into; call Changed() after drawing. It has the device
    // pixel ratio of the widget's screen (PictureRatio()) and the widget's size in window pixels.
    QImage &Picture();
    qreal PictureRatio() const;
    void SetPicture(const QImage &picture);
    // The picture of a file, read when it is first drawn or drawn into: a picture that is
    // hidden at first costs nothing before it is shown.
    void SetPictureFile(const QString &path);
    void Changed() { update(); }

    void SetEnabled(bool enabled);

    // An image button's label: what screen readers call it.
    void SetLabel(const QString &label);

signals:
    void Click();
    // The window went to a screen of another device pixel ratio: a picture read from a file
    // is read again at the new one; what renderers drew must be drawn again.
    void RatioChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void ReadPictureFile();
    void FollowScreenRatio();

    QImage picture_;
    QString pictureFile_; // not read yet
    QString sourceFile_; // what picture_ was read from, to read again at another ratio
    qreal ratio_ = 0; // the ratio picture_ was made for; 0 before it is made
    bool pressed_ = false;
};
