// Glyphary's one document: two icon files, File 1 and File 2, each with its name and its
// modified state; the options the panes consult; and the file commands of each pane: New,
// Open, Open All, Add File, a dropped file, Save and Save As, with the save question that
// guards every replacement. The icons themselves belong to the two pane views.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "builder/document/doc_dialogs.h"
#include "builder/document/file_list.h"
#include "builder/document/recent_files.h"
#include "core/pe_library_writer.h"

namespace glyph {

class CIclView;

class CIclDoc : public QObject {
    Q_OBJECT
  public:
    // Reads "Mouse copy", "Sound on" and "Icon directory" of the "Options" section.
    CIclDoc();
    ~CIclDoc() override;

    // The views in splitter order; the first becomes pane 1 at InitPanes.
    void AddView(CIclView* view);
    // The window that owns the document's dialogs.
    void SetOwner(QWidget* owner) { m_pOwner = owner; }
    // Null restores Qt's dialogs.
    void SetDialogs(CDocDialogs* dialogs);

    bool OnNewDocument();
    // Fails, with a message, when the file cannot be read; pane 1 is then named after it
    // and loads it at its first showing.
    bool OnOpenDocument(const QString& path);
    // The save question for pane 1, then, unless cancelled, for pane 2.
    bool SaveModified();
    // Either pane has unsaved changes.
    bool IsModified() const { return m_bModified; }

    void InitPanes();
    void SetPaneModified(int paneIndex, bool modified);
    // The save question: true when the caller may go on (the pane was saved, or the user
    // declined to save it); false after Cancel, a cancelled Save As or a failed write, and
    // the caller must then leave the pane as it is.
    bool SavePaneModified(int pane);
    // True when the pane was written.
    bool SavePane(int pane);
    bool SavePaneAs(int pane);
    void ResetFileList();
    void LoadFileList(CIclView* view, bool add, bool recordRecent);
    // dir ends in the platform's directory separator.
    void OpenDirectory(const QString& dir, CIclView* view);
    // A file dropped on the window over target; only a pane view acts on it.
    void OnDropFile(const QString& path, QObject* target);
    // Puts a loaded file on top of its pane's recent-file list (paneIndex 0 or 1).
    void AddRecentFile(int paneIndex, const QString& path);
    // Opens entry id of a recent-file list into view, after the save question.
    void OpenRecentFile(int id, CIclView* view);
    CRecentFiles& RecentFiles() { return m_recentFiles; }

    // Command handlers.
    void OnNew1() { NewPane(1); }
    void OnNew2() { NewPane(2); }
    void OnOpen1() { OpenPane(1); }
    void OnOpen2() { OpenPane(2); }
    void OnOpenAll1() { OpenAllPane(1); }
    void OnOpenAll2() { OpenAllPane(2); }
    void OnAddFile1() { AddFilePane(1); }
    void OnAddFile2() { AddFilePane(2); }
    void OnSave1() { SavePane(1); }
    void OnSave2() { SavePane(2); }
    void OnSaveAs1() { SavePaneAs(1); }
    void OnSaveAs2() { SavePaneAs(2); }
    // The transfers between the panes.
    void OnCopyTo2() { CopyTo(2, false); }
    void OnCopyTo1() { CopyTo(1, false); }
    void OnMoveTo2() { CopyTo(2, true); }
    void OnMoveTo1() { CopyTo(1, true); }
    void OnCopyAllTo2() { CopyAllTo(2); }
    void OnCopyAllTo1() { CopyAllTo(1); }
    void OnDelete1() { DeletePane(1); }
    void OnDelete2() { DeletePane(2); }
    void OnEliminateDuplicates1() { EliminatePane(1); }
    void OnEliminateDuplicates2() { EliminatePane(2); }
    // Icons dragged from a pane and dropped on the other: copied when "Mouse copy" is on,
    // else moved.
    void OnDropIcons(int fromPane);
    // The eight recent-file entries: ID_FILE_MRU1_FIRST.. for pane 1, ID_FILE_MRU2_FIRST..
    // for pane 2.
    void OnOpenRecentFile(int id);
    void OnExportIcon1() { ExportIcons(1); }
    void OnExportIcon2() { ExportIcons(2); }
    void OnViewFileInfo1() { ViewFileInfo(1); }
    void OnViewFileInfo2() { ViewFileInfo(2); }
    // The Options dialog; at OK its four values are kept and written to the settings.
    void OnOptions();

    // Enabling rules.
    bool PaneHasIcons(int pane) const;
    bool PaneHasSelection(int pane) const;
    bool OnUpdateAddFile1() const { return PaneHasIcons(1); }
    bool OnUpdateAddFile2() const { return PaneHasIcons(2); }
    bool OnUpdateSave1() const { return PaneHasIcons(1); }
    bool OnUpdateSave2() const { return PaneHasIcons(2); }
    bool OnUpdateSaveAs1() const { return PaneHasIcons(1); }
    bool OnUpdateSaveAs2() const { return PaneHasIcons(2); }

    CIclView* View(int pane) const { return pane == 1 ? m_pView1 : m_pView2; }
    const QString& PaneName(int pane) const { return pane == 1 ? m_strPath1 : m_strPath2; }
    bool PaneModified(int pane) const { return pane == 1 ? m_bModified1 : m_bModified2; }
    // The form Save writes the pane in: that of the 32-bit or 16-bit library it was read
    // from or last saved as; 16-bit for any other pane.
    LibraryForm PaneForm(int pane) const { return pane == 1 ? m_nForm1 : m_nForm2; }
    // The header text of a pane named name: "File 1: name" or "File 2: name".
    static QString HeaderText(int pane, const QString& name);

    static const QString kUntitled;
    static const QString kOpenFilter;
    static const QString kSaveFilter;

    QString m_strPath1;
    QString m_strPath2;
    QString m_strIconDir;
    CIclView* m_pView1 = nullptr;
    CIclView* m_pView2 = nullptr;
    bool m_bMouseCopy = true;
    bool m_bSoundOn = true;
    bool m_bShowNumbers = true;
    bool m_bModified1 = false;
    bool m_bModified2 = false;
    LibraryForm m_nForm1 = LibraryForm::Ne16;
    LibraryForm m_nForm2 = LibraryForm::Ne16;
    std::unique_ptr<CPendingFileList> m_pFileList;
    bool m_bSaveCancelled = false;

  signals:
    // A pane's name or modified state changed.
    void panesChanged();

  private:
    void NewPane(int pane);
    void OpenPane(int pane);
    void OpenAllPane(int pane);
    void AddFilePane(int pane);
    void ExportIcons(int pane);
    void ViewFileInfo(int pane);
    void CopyTo(int targetPane, bool move);
    void CopyAllTo(int targetPane);
    void DeletePane(int pane);
    void EliminatePane(int pane);
    void SetPaneName(int pane, const QString& name);
    void SetPaneHeader(int pane, const QString& text);
    int PaneOf(const CIclView* view) const { return view == m_pView1 ? 1 : 2; }
    QStringList AskOpenFiles();
    FileDialogRequest SaveAsRequest(int pane) const;
    CDocDialogs& Dialogs();

    bool m_bModified = false;
    QPointer<QWidget> m_pOwner;
    std::vector<CIclView*> m_views;
    CQtDocDialogs m_qtDialogs;
    CDocDialogs* m_pDialogs = nullptr;
    CRecentFiles m_recentFiles;
};

}  // namespace glyph
