#include "FileDialogs.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FileDialogs, WindowsWindowSystemGetsItsOwnDialogsEveryOtherOneTheFrameworks)
{
    const struct {
        QString platform;
        FileDialogKind kind;
    } cases[] = {
        {u"windows"_s, FileDialogKind::System},   {u"xcb"_s, FileDialogKind::Framework},
        {u"wayland"_s, FileDialogKind::Framework}, {u"offscreen"_s, FileDialogKind::Framework},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileDialogKindOn(c.platform), c.kind) << c.platform.toStdString();

    // The tests run offscreen: the dialog made for this run is the framework's.
    const FileDialogRequest request{u"Datei importieren"_s, u"Textdateien (*.txt)"_s, u"txt"_s, u"spdex_d.txt"_s};
    EXPECT_TRUE(MakeFileDialog(nullptr, request, false)->testOption(QFileDialog::DontUseNativeDialog));
}

// What the system's dialog is told is what the framework's is told: title, filters, suffix,
// folder, and for saving no question about an existing file (the program asks that itself).
TEST(FileDialogs, BothKindsAskForTheSameFileInTheSameWay)
{
    QTemporaryDir dir;
    ScopedCurrentDir here(dir.path());
    const FileDialogRequest request{u"Datei exportieren"_s, u"Textdateien (*.txt);;Alle Dateien (*.*)"_s, u"txt"_s,
                                    u"spdex_d.txt"_s};
    for (const FileDialogKind kind : {FileDialogKind::Framework, FileDialogKind::System}) {
        for (const bool saving : {false, true}) {
            SCOPED_TRACE(kind == FileDialogKind::System ? "system" : "framework");
            SCOPED_TRACE(saving ? "save" : "open");
            const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(nullptr, request, saving, kind);
            EXPECT_EQ(dialog->testOption(QFileDialog::DontUseNativeDialog), kind == FileDialogKind::Framework);
            EXPECT_EQ(dialog->windowTitle(), request.title);
            EXPECT_EQ(dialog->nameFilters(), QStringList({u"Textdateien (*.txt)"_s, u"Alle Dateien (*.*)"_s}));
            EXPECT_EQ(dialog->defaultSuffix(), u"txt"_s);
            EXPECT_EQ(dialog->acceptMode(), saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            EXPECT_EQ(dialog->fileMode(), saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
            // The German dates belong to the framework's file list; the system writes its own.
            EXPECT_EQ(dialog->proxyModel() != nullptr, kind == FileDialogKind::Framework);
        }
    }
}
