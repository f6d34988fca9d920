/*
 * Builds the fixed info dialog: a read-only, scrolling memo filled with InfoLines joined by
 * newlines, and a close button wired to reject. Each show that the program itself asks for runs
 * FormShow, which appends the registered owner's lines to the memo when an owner is known.
 */
#include "For_info.h"

#include "DialogLook.h"
#include "InfoText.h"
#include "RegisteredOwner.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

TFormInfo::TFormInfo(QWidget *owner) : QDialog(owner)
{
    SetFixedDialogLook(this, u"Spieldex: Info"_s, {529, 241});

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(8, 8, 385, 225);
    Memo1->setReadOnly(true);
    Memo1->setFont(DialogFont(true));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setStyleSheet(u"QPlainTextEdit { background: rgb(128, 0, 0); color: rgb(255, 255, 0); }"_s);
    Memo1->setPlainText(InfoLines().join(u'\n'));

    ButtonSchliessen = new QPushButton(u"Schließen"_s, this);
    ButtonSchliessen->setGeometry(408, 208, 113, 25);
    ButtonSchliessen->setAutoDefault(false);
    connect(ButtonSchliessen, &QPushButton::clicked, this, &QDialog::reject); // Esc and the close box alike
    setTabOrder(Memo1, ButtonSchliessen);
    LetEnterPressFocusedButtons(this);
}

void TFormInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example a restore after minimising;
    // skipping it keeps the owner's lines from being appended a second time.
    if (!event->spontaneous())
        FormShow();
}

void TFormInfo::FormShow()
{
    const std::optional<QString> owner = RegisteredOwner();
    if (!owner)
        return;
    for (const QString &line : {QString(), QString(), u"   und natürlich an unseren Lieblingsleser:"_s, QString(),
                                u"      "_s + *owner, QString()})
        Memo1->appendPlainText(line);
}
