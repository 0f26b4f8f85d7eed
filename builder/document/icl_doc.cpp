/*
 * Keeps the state of two panes, each with a path, a modified mark and a library form, and carries
 * out the commands that open, fill, save, export and copy between them. Commands that replace a
 * pane's icons first call SavePaneModified and stop when it returns false. Opening then fills
 * m_pFileList, sets the pane's name and mark, and calls LoadFileList, which loads the view and
 * drops the list. File dialogs and the save question go through Dialogs(), so a set of dialogs
 * given to SetDialogs answers them all.
 */
#include "icl_doc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <climits>

#include "builder/common/path_text.h"
#include "builder/common/settings_store.h"
#include "builder/document/commands.h"
#include "builder/document/export_icon.h"
#include "builder/document/icon_info_dlg.h"
#include "builder/document/options_dlg.h"
#include "builder/panes/icl_view.h"
#include "builder/panes/input_guard.h"
#include "builder/panes/pane_operations.h"
#include "builder/res/strings.h"
#include "core/export_kind.h"
#include "core/icon_entry.h"
#include "core/loader.h"
#include "core/messages.h"
#include "core/path_kind.h"
#include "platform/icon_qimage.h"

namespace glyph {

const QString CIclDoc::kUntitled = QStringLiteral("Untitled");
const QString CIclDoc::kOpenFilter = QStringLiteral(
    "Icon Files (*.exe,*.dll,*.ico,*.icl)|*.exe;*.dll;*.ico;*.icl|Executables (*.exe)|*.exe|"
    "DLL's (*.dll)|*.dll|Icons (*.ico)|*.ico|Icon Libraries (*.icl)|*.icl|Bitmaps (*.bmp)|*.bmp|"
    "All files (*.*)|*.*||");
const QString CIclDoc::kSaveFilter = QStringLiteral(
    "Icon Library (*.icl)|*.icl|Icon Library, 32-bit (*.icl)|*.icl|DLL (*.dll)|*.dll|"
    "All files (*.*)|*.*||");

namespace {

bool HasSuffix(const QString& name, const char* suffix) {
    return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// The pairs of the save filter.
enum SaveFilter { kSaveLibrary = 0, kSaveLibrary32 = 1, kSaveDll = 2, kSaveAnyFile = 3 };

// A pane named after a library in the 32-bit form is saved in it again.
LibraryForm FormOfPaneFile(const QString& name) {
    // FormOfLibrary is asked only about .icl names. Any other name, kUntitled included, gives
    // Ne16.
    return HasSuffix(name, ".icl") ? FormOfLibrary(ToPath(name)) : LibraryForm::Ne16;
}

}  // namespace

CIclDoc::CIclDoc(SettingsStore& settings, MessageSink& messages)
    : m_settings(settings), m_messages(messages), m_recentFiles(settings) {
    m_bMouseCopy = m_settings.ReadInt(Setting::MouseCopy) != 0;
    m_bShowNumbers = true;  // "Numbers on" is never read: numbers always show
    m_bSoundOn = m_settings.ReadInt(Setting::SoundOn) != 0;
    m_strIconDir = m_settings.ReadString(Setting::IconDirectory);
    for (Pane pane : kPanes) m_panes[pane].path = kUntitled;
}

CIclDoc::~CIclDoc() = default;

// InitPanes copies the view from m_views into the pane's state, so a view must be added before
// OnNewDocument or OnOpenDocument runs.
void CIclDoc::AddView(CIclView* view) { m_views[view->GetPane()] = view; }

// The document does not delete these dialogs, so they must outlive their use here. Null brings
// back m_qtDialogs.
void CIclDoc::SetDialogs(CDocDialogs* dialogs) { m_pDialogs = dialogs; }

CDocDialogs& CIclDoc::Dialogs() { return m_pDialogs ? *m_pDialogs : m_qtDialogs; }

bool CIclDoc::OnNewDocument() {
    InitPanes();
    return true;
}

bool CIclDoc::OnOpenDocument(const QString& path) {
    // The file is opened only to find out whether it can be read, and no icons are loaded here. On
    // failure both panes keep their state, because InitPanes has not run yet.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_messages.ReportFileError(kMsgCannotOpen, ToPath(path));
        return false;
    }
    file.close();
    InitPanes();
    m_panes[Pane::One].path = path;
    m_panes[Pane::One].form = FormOfPaneFile(path);
    return true;
}

// When the question for pane One is cancelled or its save fails, pane Two is not asked about and
// the result is false.
bool CIclDoc::SaveModified() { return SavePaneModified(Pane::One) && SavePaneModified(Pane::Two); }

void CIclDoc::InitPanes() {
    for (Pane pane : kPanes) m_panes[pane] = {kUntitled, m_views[pane], false, LibraryForm::Ne16};
    emit panesChanged();
}

void CIclDoc::SetPaneModified(Pane pane, bool modified) {
    m_panes[pane].modified = modified;
    emit panesChanged();
}

// The form is worked out again from the new name on each call. A caller that knows a different
// form must set it afterwards, as SavePaneAs does.
void CIclDoc::SetPaneName(Pane pane, const QString& name) {
    m_panes[pane].path = name;
    m_panes[pane].form = FormOfPaneFile(name);
    emit panesChanged();
}

void CIclDoc::SetPaneHeader(Pane pane, const QString& text) {
    if (CIclView* view = View(pane)) view->SetPaneTitle(CIclView::HeaderText(pane, text));
}

bool CIclDoc::PaneHasIcons(Pane pane) const {
    const CIclView* view = View(pane);
    return view && view->GetItemCount() > 0;
}

bool CIclDoc::PaneHasSelection(Pane pane) const {
    const CIclView* view = View(pane);
    return view && view->HasSelection();
}

// The icons are removed only after the save question has been settled, and the mark is cleared
// last so that the empty pane counts as unchanged.
void CIclDoc::NewPane(Pane pane) {
    if (!SavePaneModified(pane)) return;
    if (CIclView* view = View(pane)) view->RemoveAllIcons();
    SetPaneName(pane, kUntitled);
    SetPaneHeader(pane, kUntitled);
    SetPaneModified(pane, false);
}

QStringList CIclDoc::AskOpenFiles() {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.title = tr("Open");
    request.directory = m_strIconDir;
    request.filter = kOpenFilter;
    request.multiSelect = true;
    request.mustExist = true;
    return Dialogs().RunFileDialog(m_pOwner, request);
}

void CIclDoc::OpenPane(Pane pane) {
    if (!SavePaneModified(pane)) return;
    const QStringList chosen = AskOpenFiles();
    // Cancelling the dialog leaves the pane's icons, name and mark as they were, since nothing has
    // been changed up to here.
    if (chosen.isEmpty()) return;
    ResetFileList();
    for (const QString& path : chosen) m_pFileList->Add(path);
    SetPaneModified(pane, false);
    // One file gives the pane its name and leaves it unmodified. Several files make a mixture that
    // exists in no file yet, so the pane becomes Untitled and modified, and the next command that
    // would replace it asks about saving.
    if (m_pFileList->Count() < 2) {
        const QString only = m_pFileList->Paths().value(0);
        SetPaneName(pane, only);
        SetPaneHeader(pane, only);
    } else {
        SetPaneHeader(pane, kUntitled);
        SetPaneName(pane, kUntitled);
        SetPaneModified(pane, true);
    }
    LoadFileList(View(pane), false, true);
}

void CIclDoc::OpenAllPane(Pane pane) {
    if (!SavePaneModified(pane)) return;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.title = tr("Open All");
    request.directory = m_strIconDir;
    // The proposed name lets the user accept the dialog without picking a file. mustExist is false
    // because no such file has to exist: only the folder part of the answer is used.
    request.fileName = tr("All files");
    request.filter = kOpenFilter;
    request.multiSelect = false;
    request.mustExist = false;
    const QStringList chosen = Dialogs().RunFileDialog(m_pOwner, request);
    if (chosen.isEmpty()) return;
    const QString path = QDir::fromNativeSeparators(chosen.first());
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // The slash is kept, because OpenDirectory puts file names directly behind it: "C:/icons/All
    // files" has its last slash at 8, and left(9) gives "C:/icons/".
    OpenDirectory(slash < 0 ? QString() : path.left(slash + 1), View(pane));
}

// Does not ask about unsaved changes: OpenAllPane has done so before calling. An empty dir loads
// an empty list, which still clears the pane.
void CIclDoc::OpenDirectory(const QString& dir, CIclView* view) {
    if (!view) return;
    const Pane pane = view->GetPane();
    SetPaneName(pane, kUntitled);
    SetPaneModified(pane, true);
    SetPaneHeader(pane, kUntitled);
    ResetFileList();
    if (!dir.isEmpty()) {
        // Every entry: hidden and system files and subdirectories too, but not . and ..
        const QStringList names = QDir(dir).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QString& name : names) m_pFileList->Add(dir + name);
    }
    // The last argument keeps the files of a whole folder out of the recent-file list, which holds
    // only four entries per pane.
    LoadFileList(view, false, false);
}

// No save question is needed, since the icons are added to those already there. The pane keeps its
// name, and LoadFileList sets the modified mark once icons have been loaded.
void CIclDoc::AddFilePane(Pane pane) {
    const QStringList chosen = AskOpenFiles();
    if (chosen.isEmpty()) return;
    ResetFileList();
    for (const QString& path : chosen) m_pFileList->Add(path);
    LoadFileList(View(pane), true, true);
}

// The command names the pane that receives, and the source is the other one. With targetPane Two,
// the selection of pane One is copied or moved.
void CIclDoc::CopyTo(Pane targetPane, bool move) {
    CIclView* source = View(OtherPane(targetPane));
    CIclView* target = View(targetPane);
    if (!source || !target) return;
    glyph::CopySelectedTo(*source, *target, move);
    // Marked also when stopped early: what was done stays done. A move changes both.
    if (move) SetPaneModified(OtherPane(targetPane), true);
    SetPaneModified(targetPane, true);
}

void CIclDoc::CopyAllTo(Pane targetPane) {
    CIclView* source = View(OtherPane(targetPane));
    CIclView* target = View(targetPane);
    if (!source || !target) return;
    glyph::CopyAllTo(*source, *target);
    SetPaneModified(targetPane, true);
}

void CIclDoc::DeletePane(Pane pane) {
    CIclView* view = View(pane);
    if (!view) return;
    glyph::DeleteSelected(*view, false);
    SetPaneModified(pane, true);
}

void CIclDoc::EliminatePane(Pane pane) {
    CIclView* view = View(pane);
    // The mark depends on the result of EliminateDuplicates, so a run that reports no change does
    // not lead to a save question later.
    if (view && glyph::EliminateDuplicates(*view)) SetPaneModified(pane, true);
}

// The icons go to the pane opposite the one they were dragged from. With m_bMouseCopy off, the
// drag is a move.
void CIclDoc::OnDropIcons(Pane from) { CopyTo(OtherPane(from), !m_bMouseCopy); }

void CIclDoc::OnDropFile(const QString& path, QObject* target) {
    // The pointer is compared with both views before the cast. The static_cast is valid only
    // because the target is then known to be one of them.
    if (!target || (target != View(Pane::One) && target != View(Pane::Two))) return;
    auto* view = static_cast<CIclView*>(target);
    const Pane pane = view->GetPane();
    if (!SavePaneModified(pane)) return;
    ResetFileList();
    m_pFileList->Add(path);
    SetPaneModified(pane, false);
    const QString name = m_pFileList->Paths().value(0);
    SetPaneName(pane, name);
    SetPaneHeader(pane, name);
    LoadFileList(view, false, true);
}

void CIclDoc::ResetFileList() {
    if (m_pFileList)
        m_pFileList->Clear();
    else
        m_pFileList = std::make_unique<CPendingFileList>();
}

void CIclDoc::LoadFileList(CIclView* view, bool add, bool recordRecent) {
    // The pending list is dropped here as well, so it does not outlast the call when there is no
    // view to load into.
    if (!view) {
        m_pFileList.reset();
        return;
    }
    const Pane pane = view->GetPane();
    // This is a copy of the paths, so the loops below do not depend on m_pFileList while
    // PumpMessages and the load let other code run.
    const QStringList paths = m_pFileList ? m_pFileList->Paths() : QStringList();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // From here until the load ends only the stop button takes input: a key or click queued
    // while the dialog closed must not start another command on this pane.
    CInputGuard::Instance().Engage(nullptr, false);
    view->PumpMessages();
    // The old icons go before anything is counted, so an Open whose files hold no icons leaves the
    // pane empty.
    if (!add) view->RemoveAllIcons();

    qint64 total = 0;
    // A bitmap counts as one icon, and a negative count from CountIcons as none. One bitmap and a
    // library of 10 give a total of 11, and so a progress range of 22.
    for (const QString& path : paths)
        total += IsBitmapPath(ToPath(path)) ? 1 : std::max(0, CountIcons(m_messages, ToPath(path)));
    if (total > 0) {
        // Every icon is stepped twice: once read, once listed.
        view->BeginLoadProgress(static_cast<int>(std::min<qint64>(total * 2, INT_MAX)));
        QStringList recorded;
        for (const QString& path : paths) {
            view->AddIconsFromFile(path, IsBitmapPath(ToPath(path)));
            if (view->m_bCancel) {
                // A stopped load ends here, whatever kind of file was being read: an Open
                // leaves the pane empty, an Add File leaves it as it was.
                if (view->GetItemCount() > 0 || !view->Records().empty()) view->RemoveAllIcons();
                break;
            }
            // A file is noted only after its load ran without being stopped. Files finished before
            // the stop are still recorded.
            if (recordRecent) recorded << path;
        }
        // The recent-file list in one write for the whole load, in the order of loading.
        if (!recorded.isEmpty()) m_recentFiles.Add(pane, recorded);
        // A stopped Add File leaves the pane as it was.
        if (add && !view->m_bCancel) SetPaneModified(pane, true);
    }
    // Reached with a total of 0 too, so the progress, the pending list and the wait cursor are put
    // back on that path as well.
    view->EndLoadProgress();
    m_pFileList.reset();
    QGuiApplication::restoreOverrideCursor();
}

// The view comes from the id itself, so the pane and the first id of its run agree in
// OpenRecentFile.
void CIclDoc::OnOpenRecentFile(int id) { OpenRecentFile(id, View(PaneOfCommand(id))); }

void CIclDoc::OpenRecentFile(int id, CIclView* view) {
    if (!view) return;
    const Pane pane = view->GetPane();
    if (!SavePaneModified(pane)) return;
    // Turns the id into an entry number from 1 to 4. For pane Two the run starts at 32834, so id
    // 32835 gives 32835 - 32834 + 1 = 2.
    const QString path = m_recentFiles.Entry(pane, id - RecentFileCommand(pane, 1) + 1);
    if (path.isEmpty()) return;
    QFile file(path);
    // Tested before the pane is touched, so a file that has been deleted or locked leaves the
    // present icons and name in place.
    if (!file.open(QIODevice::ReadOnly)) {
        m_messages.ReportFileError(kMsgCannotOpen, ToPath(path));
        return;
    }
    file.close();
    ResetFileList();
    m_pFileList->Add(path);
    SetPaneModified(pane, false);
    SetPaneName(pane, path);
    SetPaneHeader(pane, path);
    LoadFileList(view, false, true);
}

// True means that the caller may go on and replace the pane's icons, false that it must stop.
bool CIclDoc::SavePaneModified(Pane pane) {
    const CIclView* view = View(pane);
    // A pane without icons is not asked about even when it is marked modified, because there is
    // nothing in it to save.
    if (!PaneModified(pane) || !view || view->GetItemCount() == 0) return true;
    const QString text = FormatString(kIdsSaveChanges, QDir::toNativeSeparators(PaneName(pane)));
    switch (
        Dialogs().Ask(m_pOwner, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            // A write that failed has said so; throwing the changes away after it would lose
            // them, so the command that asked stops.
            m_bSaveCancelled = false;
            return SavePane(pane);
        case QMessageBox::No:
            return true;
        default:
            return false;
    }
}

// Writes back under its own name only when that is an .icl name. For others, such as Untitled or a
// program the icons were read from, the user is asked for a name.
bool CIclDoc::SavePane(Pane pane) {
    const QString name = PaneName(pane);
    CIclView* view = View(pane);
    if (!view) return false;
    if (HasSuffix(name, ".icl")) {
        // A failed write leaves the modified mark set, so the changes are still asked about later.
        if (!view->WriteIconLibrary(name, PaneForm(pane))) return false;
        SetPaneModified(pane, false);
        return true;
    }
    return SavePaneAs(pane);
}

FileDialogRequest CIclDoc::SaveAsRequest(Pane pane) const {
    const QString name = QDir::fromNativeSeparators(PaneName(pane));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = tr("Save As");
    request.directory = m_strIconDir;
    request.fileName = name.mid(slash + 1);
    request.filter = kSaveFilter;
    request.defaultSuffix = QStringLiteral("icl");
    request.confirmOverwrite = true;
    // The 32-bit form is tested before the suffix, because the plain and the 32-bit library share
    // .icl and the name cannot tell them apart.
    if (PaneForm(pane) == LibraryForm::Pe32) {
        request.selectedFilter = kSaveLibrary32;
    } else if (HasSuffix(name, ".dll")) {
        request.selectedFilter = kSaveDll;
    } else if (!HasSuffix(name, ".icl")) {
        // A pane read from an icon, a bitmap or a program is not a library: proposing its
        // own name would write a library over that file. The pane's file is the library's
        // source, so its folder is where the user looks for the result.
        if (slash >= 0) {
            // For "C:/a/prog.exe" the dialog opens in "C:/a" and proposes "prog.icl". An Untitled
            // pane has no slash and keeps the icon folder and its own name.
            request.directory = name.left(slash);
            request.fileName = QFileInfo(name).completeBaseName();
            // A name such as ".ico" has an empty base name. The whole name is used instead, giving
            // ".ico.icl".
            if (request.fileName.isEmpty()) request.fileName = name.mid(slash + 1);
            request.fileName += QLatin1String(".icl");
        }
    }
    return request;
}

bool CIclDoc::SavePaneAs(Pane pane) {
    CIclView* view = View(pane);
    if (!view) return false;
    const QStringList chosen = Dialogs().RunFileDialog(m_pOwner, SaveAsRequest(pane));
    if (chosen.isEmpty()) {
        // Set only when the dialog was cancelled, which tells that case from a failed write, as
        // both return false.
        m_bSaveCancelled = true;
        return false;
    }
    const QString path = chosen.first();
    // The DLL type is the 16-bit library under a .dll name, as before the 32-bit form.
    const int type = Dialogs().ChosenFilter();
    const LibraryForm form = type == kSaveLibrary32 ? LibraryForm::Pe32
                             : type == kSaveAnyFile ? PaneForm(pane)
                                                    : LibraryForm::Ne16;
    if (!view->WriteIconLibrary(path, form)) return false;
    SetPaneHeader(pane, path);
    SetPaneName(pane, path);
    // Must follow SetPaneName, which has just derived a form from the name and would give Ne16 for
    // any name not ending in .icl. The pane has to remember the form that was written.
    m_panes[pane].form = form;
    SetPaneModified(pane, false);
    return true;
}

namespace {

// The selected records of a pane in list order, taken before the first dialog shows.
std::vector<const CIconEntry*> SelectedRecords(CIclView* view) {
    std::vector<const CIconEntry*> out;
    if (!view) return out;
    for (CIconEntry* r = view->GetFirstSelected(); r; r = view->GetNextSelected()) out.push_back(r);
    return out;
}

}  // namespace

// One request serves all the selected icons, so the folder and name set at the end of a round
// carry over to the next dialog.
void CIclDoc::ExportIcons(Pane pane) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = tr("Export Icon");
    request.directory = m_strIconDir;
    request.filter = kExportFilter;
    request.defaultSuffix = QStringLiteral("ico");
    request.confirmOverwrite = true;
    for (const CIconEntry* record : SelectedRecords(View(pane))) {
        request.selectedIcon = platform::DisplayImage(record->GetIcon());
        const QStringList chosen = Dialogs().RunFileDialog(m_pOwner, request);
        // A cancelled icon is skipped; the next one's dialog follows.
        if (chosen.isEmpty()) continue;
        const QString written = ExportRecord(m_messages, *record, chosen.first());
        // The next dialog opens where this one ended, with the name just chosen.
        const QFileInfo last(written.isEmpty() ? FromPath(WithExportSuffix(ToPath(chosen.first())))
                                               : written);
        request.directory = last.absolutePath();
        request.fileName = last.fileName();
    }
}

// Shows the selected icons one after another in the same dialog object. Closing it in any way
// other than accepting it skips the rest.
void CIclDoc::ViewFileInfo(Pane pane) {
    CIconInfoDlg dialog(m_pOwner);
    for (const CIconEntry* record : SelectedRecords(View(pane))) {
        dialog.m_strText = CIconInfoDlg::TextFor(record->m_nIndex, FromPath(record->m_strFile));
        dialog.m_hIcon = platform::DisplayImage(record->GetIcon());
        if (dialog.exec() != QDialog::Accepted) break;
    }
}

void CIclDoc::OnOptions() {
    // The dialog's folder button is routed through Dialogs(), so dialogs set with SetDialogs
    // answer it too.
    COptionsDlg dialog(m_pOwner,
                       [this](QWidget* owner, const QString& title, const QString& start) {
                           return Dialogs().BrowseForFolder(owner, title, start);
                       });
    dialog.m_nDragAction = m_bMouseCopy ? 1 : 0;
    dialog.m_bSoundOn = m_bSoundOn;
    dialog.m_bShowNumbers = m_bShowNumbers;
    dialog.m_strIconDir = m_strIconDir;
    // The dialog works on its own copies, so cancelling changes neither the members nor the stored
    // settings.
    if (dialog.exec() != QDialog::Accepted) return;
    // Drag action 1 is copy and 0 is move, matching the value filled in above and the way
    // OnDropIcons reads m_bMouseCopy.
    m_bMouseCopy = dialog.m_nDragAction != 0;
    m_bSoundOn = dialog.m_bSoundOn;
    m_bShowNumbers = dialog.m_bShowNumbers;
    m_strIconDir = dialog.m_strIconDir;
    m_settings.Write(Setting::MouseCopy, m_bMouseCopy ? 1 : 0);
    m_settings.Write(Setting::SoundOn, m_bSoundOn ? 1 : 0);
    m_settings.Write(Setting::NumbersOn, m_bShowNumbers ? 1 : 0);
    m_settings.Write(Setting::IconDirectory, m_strIconDir);
}

}  // namespace glyph
