/*
 * Builds the program's open and save dialogs and sends every request through one replaceable
 * service. AskFileToOpen and AskFileToSave forward to `current`, which is the real service unless
 * SetFileDialogService has put another in its place. The real service builds a dialog with
 * MakeFileDialog, runs it modally and returns the first path chosen. The dialog kind follows the
 * window system: the system's own dialog on "windows", the framework's elsewhere. Only the
 * framework's dialog gets the German size and date columns and the widened layout.
 */
#include "FileDialogs.h"

#include "EventReport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

namespace {

// The file list's sizes and dates in German, whatever the machine's locale: the framework
// writes them in the system's.
class GermanFileDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Only the display text of the size and date columns is rewritten; other roles and
        // columns, and any source that is not a QFileSystemModel, pass through unchanged.
        if (role != Qt::DisplayRole || !files || (index.column() != kSize && index.column() != kModified))
            return QIdentityProxyModel::data(index, role);
        // The source model's lastModified, size and isDir take its own indices, not the proxy's.
        const QModelIndex file = mapToSource(index);
        const QLocale german(QLocale::German, QLocale::Germany);
        if (index.column() == kModified)
            return german.toString(files->lastModified(file), QLocale::ShortFormat);
        // Folders show an empty size cell instead of a number.
        return files->isDir(file) ? QString() : german.formattedDataSize(files->size(file));
    }

    // Column numbers of QFileSystemModel: 0 name, 1 size, 2 type, 3 date modified.
    static constexpr int kSize = 1, kModified = 3;
};

// Wide enough for the German labels and every column of the file list; the sizes, types
// and dates fit their texts, the name takes the rest.
void GiveRoom(QFileDialog &dialog)
{
    // The 760×480 wish is first cut to the primary screen's free area and then raised to the
    // dialog's minimum hint, so the hint wins on a small screen.
    QSize size(760, 480);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    dialog.resize(size.expandedTo(dialog.minimumSizeHint()));
    // Object names of the framework dialog's own children; where a widget is not found, its step
    // is skipped.
    if (auto *files = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = files->header();
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    auto *places = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (places && splitter) {
        // The sidebar gets its widest entry plus both frames and 8 pixels of slack. The file list
        // takes the rest, never below 0.
        const int width = places->sizeHintForColumn(0) + 2 * places->frameWidth() + 8;
        splitter->setSizes({width, std::max(0, dialog.width() - width)});
    }
}

class RealDialogs : public FileDialogService {
public:
    std::optional<QString> Open(QWidget *owner, const FileDialogRequest &request) override
    {
        return Run(owner, request, false);
    }
    std::optional<QString> Save(QWidget *owner, const FileDialogRequest &request) override
    {
        return Run(owner, request, true);
    }

private:
    static std::optional<QString> Run(QWidget *owner, const FileDialogRequest &request, bool forSaving)
    {
        // The unique_ptr deletes the dialog when Run returns, after its selection has been read.
        const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(owner, request, forSaving);
        // The system's dialog is none of the program's windows: a driver waits on these two.
        const bool system = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        if (system)
            ReportEvent(QStringLiteral("system-dialog"), request.title);
        // An accepted dialog with an empty selection counts as a cancel. The closing report below
        // is sent for either outcome.
        const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
        if (system)
            ReportEvent(QStringLiteral("system-dialog-closed"), request.title);
        if (!chosen)
            return std::nullopt;
        return dialog->selectedFiles().constFirst();
    }
};

// A static instance, so `current` always points at a live service.
RealDialogs realDialogs;
FileDialogService *current = &realDialogs;

} // namespace

std::optional<QString> AskFileToOpen(QWidget *owner, const FileDialogRequest &request)
{
    return current->Open(owner, request);
}

std::optional<QString> AskFileToSave(QWidget *owner, const FileDialogRequest &request)
{
    return current->Save(owner, request);
}

FileDialogService *SetFileDialogService(FileDialogService *service)
{
    // Returns nullptr for the real service, so passing the returned value back restores whatever
    // was in place before.
    FileDialogService *previous = current == &realDialogs ? nullptr : current;
    current = service ? service : &realDialogs;
    return previous;
}

FileDialogKind FileDialogKindOn(const QString &platformName)
{
    // Only an exact "windows" selects the system dialog; every other platform name gets the
    // framework's.
    return platformName == QLatin1String("windows") ? FileDialogKind::System : FileDialogKind::Framework;
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget *owner, const FileDialogRequest &request, bool forSaving)
{
    return MakeFileDialog(owner, request, forSaving, FileDialogKindOn(QGuiApplication::platformName()));
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget *owner, const FileDialogRequest &request, bool forSaving,
                                            FileDialogKind kind)
{
    // Starts in the process's current directory at the time of the call.
    auto dialog = std::make_unique<QFileDialog>(owner, request.title, QDir::currentPath(), request.filter);
    // Before any other setting: by it the framework builds its own widgets or leaves it to the system.
    dialog->setOption(QFileDialog::DontUseNativeDialog, kind == FileDialogKind::Framework);
    dialog->setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setDefaultSuffix(request.defaultSuffix);
    if (kind == FileDialogKind::Framework)
        dialog->setProxyModel(new GermanFileDetails(dialog.get()));
    dialog->selectFile(request.initialName);
    if (kind == FileDialogKind::Framework)
        GiveRoom(*dialog);
    return dialog;
}
