#pragma once

class QString;
class QWidget;

// What a screen reader finds on the skinned windows: an image button (a TImage that takes
// input and has a label) is a button named by its label, pressed through the accessibility
// interface as by the mouse; a picture without a label is a graphic that says nothing; a
// window made of pictures lists only the children that show and say something. Without
// accessibility in Qt these calls do nothing.

// Installs the interfaces' factory, once; every TImage asks for it when it is made.
void InstallImageAccessibility();

// Marks a window made of pictures: its interface leaves out hidden children and pictures
// that say nothing, and finds the topmost child at a point.
void MarkPictureWindow(QWidget *window);

// Tells screen readers that a picture window's listed children changed (a view switched):
// Qt tells them only that each picture shows or hides.
void PictureWindowChanged(QWidget *window);

// A control's name and description as screen readers read them (a picture's description is
// its own, never its tooltip, which repeats its label).
void SetAccessibleNameOf(QWidget *widget, const QString &name);
void SetAccessibleDescriptionOf(QWidget *widget, const QString &description);
