/*
 * Checks that the search, import/export and info dialogs show their German captions and hints
 * exactly, keep each hint label inside its group box without cutting lines, and trigger the
 * focused button on Return, Enter and Space. It also checks that the framework's own message boxes
 * and file dialogs come out in German, with no label, column or date cut short. The Dialogs
 * fixture opens a main window before each test and closes it after. The key test reads the
 * fixture's recorded message boxes and file-dialog requests to see whether a button acted. The
 * GermanTexts tests use no window and load the German translations into the running application
 * themselves.
 */
#include "DialogLook.h"
#include "FileDialogs.h"
#include "For_ie.h"
#include "For_info.h"
#include "For_such.h"
#include "GermanTexts.h"
#include "MainWindowFixture.h"
#include "Messages.h"
#include "RecordingFileDialogs.h"
#include "TClientDataSet.h"
#include "TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class Dialogs : public ::testing::Test, public MainWindowFixture {
protected:
    // Every Dialogs test starts from a window holding one game, Zork, which the search cases later
    // find with "z".
    void SetUp() override { Open({Game(u"Zork"_s)}, {}, true); }
    void TearDown() override { Close(); }

    // Holds the file dialogs requested during a test; the Exportieren case expects exactly one
    // entry here, titled "Datei exportieren".
    RecordingFileDialogs files;
};

// Collects the texts of all descendant labels and buttons with every '&' removed, so that a
// mnemonic marker does not stop a plain word such as "Ja" from matching.
QStringList Texts(const QWidget *widget)
{
    QStringList texts;
    for (const QLabel *label : widget->findChildren<QLabel *>())
        texts << label->text().remove(u'&');
    for (const QAbstractButton *button : widget->findChildren<QAbstractButton *>())
        texts << button->text().remove(u'&');
    return texts;
}

} // namespace

// The expected strings keep their mnemonic markers, so "Su&chen nach:" must match exactly,
// ampersand and all.
TEST_F(Dialogs, EveryCaptionAndHintReadsLetterForLetter)
{
    TFormSuchen search(window.get());
    TFormIE ie(window.get());
    TFormInfo info(window.get());
    const std::pair<QString, QString> cases[] = {
        {search.windowTitle(), u"Spieldex: Suchen"_s},
        {search.Label1->text(), u"Su&chen nach:"_s},
        {search.TasteSuchen->text(), u"&Suchen"_s},
        {search.TasteLoeschen->text(), u"&Löschen"_s},
        {search.TasteSchliessen->text(), u"Schließen"_s},
        {search.GroupBox1->title(), u"Hinweis"_s},
        {search.StaticText1->text(),
         u"Geben Sie einen Begriff oder eine Zeichenfolge ein, die der Anfangszeichenfolge des gesuchten Spiels "
         u"entspricht. Wenn Sie auf \"Suchen\" klicken, zeigt das Programm in der \"Tabelle\" nur noch die Spiele "
         u"mit dieser Anfangszeichenfolge an."_s},
        {search.StaticText2->text(),
         u"Diese Einstellung bleibt solange aktiv - zu Erkennen an der roten Lampe auf der Taste \"Suchen\" - bis "
         u"Sie auf die Taste \"Löschen\" klicken. Dann stellt der Spieldex wieder alle gespeicherten Spiele dar."_s},
        {ie.windowTitle(), u"Spieldex: Importieren/Exportieren"_s},
        {ie.TasteImportieren->text(), u"&Importieren"_s},
        {ie.TasteExportieren->text(), u"&Exportieren"_s},
        {ie.TasteAbbrechen->text(), u"Abbrechen"_s},
        {ie.GroupBox1->title(), u"Hinweis"_s},
        {ie.StaticText1->text(),
         u"Mit dieser Funktion können Sie für Backup-Zwecke Daten aus dem Spieldex exportieren und wieder "
         u"importieren. Die Daten werden als Textdatei mit TABs als Trennzeichen abgelegt."_s},
        {ie.DialogImportieren.title, u"Datei importieren"_s},
        {ie.DialogExportieren.title, u"Datei exportieren"_s},
        {info.windowTitle(), u"Spieldex: Info"_s},
        {info.ButtonSchliessen->text(), u"Schließen"_s},
    };
    // EXPECT_EQ does not stop the loop, so one run reports every caption that differs.
    for (const auto &[shown, written] : cases)
        EXPECT_EQ(shown, written);
    // The group box caption is bold, but its hint label must not take that bold font from its
    // parent.
    EXPECT_TRUE(search.GroupBox1->font().bold());
    EXPECT_FALSE(search.StaticText1->font().bold());
}

TEST_F(Dialogs, HintTextsSitInsideTheirBoxesBelowTheCaption)
{
    TFormSuchen search(window.get());
    TFormIE ie(window.get());
    for (QLabel *hint : {search.StaticText1, search.StaticText2, ie.StaticText1}) {
        SCOPED_TRACE(hint->text().left(20).toStdString());
        // Each hint must sit directly inside a QGroupBox; if it does not, the remaining checks for
        // that hint are skipped.
        const auto *box = qobject_cast<QGroupBox *>(hint->parentWidget());
        ASSERT_NE(box, nullptr);
        const QRect inner = box->contentsRect();
        EXPECT_TRUE(inner.contains(hint->geometry())) << inner.top() << " " << hint->geometry().top();
        // A hint whose top lies at or above one line of the box font's height would overlap the
        // caption.
        EXPECT_GT(hint->geometry().top(), QFontMetrics(box->font()).height()); // below the caption
        // A height of 1000 gives the wrapped text room to grow, so the returned height is what the
        // text needs at the label's current width.
        const QRect text = hint->fontMetrics().boundingRect(QRect(0, 0, hint->width(), 1000), Qt::TextWordWrap,
                                                            hint->text());
        EXPECT_LE(text.height(), hint->height()); // no line cut
    }
    // The second search hint must start exactly 64 pixels below the first.
    EXPECT_EQ(search.StaticText2->y() - search.StaticText1->y(), 64); // the layout's distance stays
}

TEST_F(Dialogs, EnterAndSpacePressTheFocusedButton)
{
    // For each case, make builds the dialog in its state before the key, button picks the target,
    // and pressed reports whether that button's effect has happened.
    struct Case {
        const char *what;
        std::function<QDialog *()> make;
        std::function<QPushButton *(QDialog *)> button;
        std::function<bool(QDialog *)> pressed;
    };
    const auto suchen = [this] { return new TFormSuchen(window.get()); };
    const auto ie = [this] { return new TFormIE(window.get()); };
    // For the close and cancel buttons, the effect is the dialog hiding itself.
    const auto closed = [](QDialog *d) { return !d->isVisible(); };
    const Case cases[] = {
        {"Löschen", [&] {
             auto *d = new TFormSuchen(window.get());
             d->Edit1->setText(u"z"_s);
             d->TasteSuchenClick();
             return d;
         },
         [](QDialog *d) { return static_cast<TFormSuchen *>(d)->TasteLoeschen; },
         [this](QDialog *) { return !window->ClientDataSet1->Filtered(); }},
        {"Suchen", [&] {
             auto *d = new TFormSuchen(window.get());
             d->Edit1->setText(u"z"_s);
             return d;
         },
         [](QDialog *d) { return static_cast<TFormSuchen *>(d)->TasteSuchen; },
         [this](QDialog *) { return window->ClientDataSet1->Filtered(); }},
        {"Schließen (search)", suchen, [](QDialog *d) { return static_cast<TFormSuchen *>(d)->TasteSchliessen; },
         closed},
        {"Importieren", ie, [](QDialog *d) { return static_cast<TFormIE *>(d)->TasteImportieren; },
         [this](QDialog *) { return boxes.shown.size() == 1 && boxes.shown[0].title == u"Spieldex: Warnung"_s; }},
        {"Exportieren", ie, [](QDialog *d) { return static_cast<TFormIE *>(d)->TasteExportieren; },
         [this](QDialog *) { return files.asked.size() == 1 && files.asked[0].title == u"Datei exportieren"_s; }},
        {"Abbrechen", ie, [](QDialog *d) { return static_cast<TFormIE *>(d)->TasteAbbrechen; }, closed},
        {"Schließen (info)", [this] { return new TFormInfo(window.get()); },
         [](QDialog *d) { return static_cast<TFormInfo *>(d)->ButtonSchliessen; }, closed},
    };
    // Seven cases times three keys give 21 runs against the same window.
    for (const Case &c : cases) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            SCOPED_TRACE(std::string(c.what) + " key " + std::to_string(key));
            // The filter and both recording lists outlive each dialog, so they are reset before
            // every run. In the Löschen case, make then switches the filter on again.
            window->ClientDataSet1->SetFiltered(false);
            boxes.shown.clear();
            files.asked.clear();
            // The make lambdas return dialogs created with new; this pointer owns the dialog and
            // deletes it at the end of the run.
            std::unique_ptr<QDialog> dialog(c.make());
            dialog->show();
            QPushButton *button = c.button(dialog.get());
            button->setFocus();
            // The effect must be absent before the key is pressed. Otherwise a case such as
            // Löschen, whose effect is "filter off", would pass without the key doing anything.
            EXPECT_FALSE(c.pressed(dialog.get()));
            // Qt::Key_Enter is the keypad key, so it is sent with KeypadModifier, as a real keypad
            // press would be.
            QTest::keyClick(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_TRUE(c.pressed(dialog.get()));
        }
    }
}

TEST(GermanTexts, TheFrameworksOwnBoxesAndFileDialogsSpeakGerman)
{
    // The translations must be installed before the boxes and dialogs below are built, or their
    // buttons would keep their untranslated texts.
    ASSERT_TRUE(LoadGermanTexts(*qApp));
    QMessageBox yesNo(QMessageBox::Question, u"t"_s, u"t"_s, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(Texts(&yesNo).contains(u"Ja"_s));
    EXPECT_TRUE(Texts(&yesNo).contains(u"Nein"_s));

    // The confirmation offers OK and Cancel with Cancel as the preset answer, which the test
    // expects to become the box's default button.
    const MessageRequest confirm{u"Spieldex: Datensatz löschen"_s, u"Datensatz löschen?"_s, MessageIcon::Error,
                                 MessageButtons::OkCancel, MessageAnswer::Cancel};
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(confirm);
    EXPECT_TRUE(Texts(box.get()).contains(u"OK"_s));
    EXPECT_TRUE(Texts(box.get()).contains(u"Abbrechen"_s));
    box->show();
    QFont bold = box->font();
    bold.setBold(true);
    // The box must be wider than its title in bold plus 60 pixels, which leaves room for the title
    // bar's buttons.
    EXPECT_GT(box->width(), QFontMetrics(bold).horizontalAdvance(confirm.title) + 60); // the title and the bar's buttons
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));

    const FileDialogRequest request{u"Datei importieren"_s, u"Textdateien (*.txt)"_s, u"txt"_s, u"spdex_d.txt"_s};
    // The open and save dialogs share their labels; only the accept button differs, reading Öffnen
    // or Speichern.
    for (const bool saving : {false, true}) {
        const QStringList texts = Texts(MakeFileDialog(nullptr, request, saving).get());
        for (const QString &text : {u"Suchen in:"_s, u"Dateiname:"_s, u"Abbrechen"_s,
                                    saving ? u"Speichern"_s : u"Öffnen"_s})
            EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " in " << texts.join(u'|').toStdString();
    }
}

TEST(GermanTexts, FileDialogsShowTheirLabelsTypesAndGermanDatesWhole)
{
    ASSERT_TRUE(LoadGermanTexts(*qApp));
    // The directory holds exactly one folder and one file, so the listing should end up with two
    // rows.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"Verzeichnis mit Bildern"_s));
    WriteBytes(dir.filePath(u"spdex_d.txt"_s), "TITEL\r\n");
    ScopedCurrentDir here(dir.path());
    // The framework keeps a file dialog's column widths in the user's settings: none here.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const FileDialogRequest request{u"Datei exportieren"_s, u"Textdateien (*.txt)"_s, u"txt"_s, u"spdex_d.txt"_s};
    for (const bool saving : {false, true}) {
        SCOPED_TRACE(saving ? "save" : "open");
        const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(nullptr, request, saving);
        // Listing every entry and every name overrides the request's *.txt filter, so the folder
        // shows up beside the file.
        dialog->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
        dialog->setNameFilter(u"*"_s);
        dialog->show();
        auto *list = dialog->findChild<QTreeView *>(u"treeView"_s);
        ASSERT_TRUE(list);
        // The file model fills its rows asynchronously, so the test waits up to 60 seconds for
        // both rows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 2; }, 60000));
        // Lets pending layout and column resizing finish before anything is measured.
        QCoreApplication::processEvents();

        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->isVisible()) {
                // Every visible label must be wide enough for its whole text, measured without the
                // '&'.
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text().remove(u'&')), label->width())
                    << label->text().toStdString();
            }
        }
        // The style's horizontal focus-frame margin plus one pixel counts once on each side of a
        // cell's text.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        for (int row = 0; row < 2; ++row) {
            // Columns from 1 onward are checked for width: each cell's text plus both margins must
            // fit inside its column.
            for (int column = 1; column < list->header()->count(); ++column) {
                const QString text = list->model()->index(row, column, list->rootIndex()).data().toString();
                EXPECT_LE(list->fontMetrics().horizontalAdvance(text) + 2 * margin, list->columnWidth(column))
                    << text.toStdString() << " is cut";
            }
            // Column 3 holds the date, which must read as two digits each for day, month and year,
            // separated by dots, followed by hours:minutes.
            const QString date = list->model()->index(row, 3, list->rootIndex()).data().toString();
            EXPECT_TRUE(QRegularExpression(u"^\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d$"_s).match(date).hasMatch())
                << date.toStdString();
        }
        auto *places = dialog->findChild<QListView *>(u"sidebar"_s);
        ASSERT_TRUE(places);
        // The widest entry in the sidebar must fit inside the sidebar's visible width.
        EXPECT_LE(places->sizeHintForColumn(0), places->viewport()->width());
    }
}
