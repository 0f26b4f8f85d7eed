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

#include "builder/common/pane.h"
#include "builder/document/doc_dialogs.h"
#include "builder/document/file_list.h"
#include "builder/document/recent_files.h"
#include "builder/panes/pane_host.h"
#include "core/pe_library_writer.h"

namespace glyph {

class CIclView;
class SettingsStore;

class CIclDoc : public QObject, public PaneHost {
    Q_OBJECT
  public:
    // Reads "Mouse copy", "Sound on" and "Icon directory" of the "Options" section of
    // settings, which keep the recent files too. Its messages and its panes' go to messages.
    CIclDoc(SettingsStore& settings, MessageSink& messages);
    ~CIclDoc() override;

    // The views; each becomes its pane's view at InitPanes.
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

    void InitPanes();
    void SetPaneModified(Pane pane, bool modified) override;
    // The save question: true when the caller may go on (the pane was saved, or the user
    // declined to save it); false after Cancel, a cancelled Save As or a failed write, and
    // the caller must then leave the pane as it is.
    bool SavePaneModified(Pane pane);
    void ResetFileList();
    void LoadFileList(CIclView* view, bool add, bool recordRecent);
    // dir ends in the platform's directory separator.
    void OpenDirectory(const QString& dir, CIclView* view);
    // A file dropped on the window over target; only a pane view acts on it.
    void OnDropFile(const QString& path, QObject* target);
    // Opens entry id of a recent-file list into view, after the save question.
    void OpenRecentFile(int id, CIclView* view);
    CRecentFiles& RecentFiles() { return m_recentFiles; }

    // The commands of a pane.
    void NewPane(Pane pane);
    void OpenPane(Pane pane);
    void OpenAllPane(Pane pane);
    void AddFilePane(Pane pane);
    // True when the pane was written.
    bool SavePane(Pane pane);
    bool SavePaneAs(Pane pane);
    void ExportIcons(Pane pane);
    void ViewFileInfo(Pane pane);
    // The transfers between the panes: the other pane's selection, or all its icons, to
    // target.
    void CopyTo(Pane target, bool move);
    void CopyAllTo(Pane target);
    void DeletePane(Pane pane);
    void EliminatePane(Pane pane);
    // Icons dragged from a pane and dropped on the other: copied when "Mouse copy" is on,
    // else moved.
    void OnDropIcons(Pane from) override;
    // The eight recent-file entries: ID_FILE_MRU1_FIRST.. for pane 1, ID_FILE_MRU2_FIRST..
    // for pane 2.
    void OnOpenRecentFile(int id);
    // The Options dialog; at OK its four values are kept and written to the settings.
    void OnOptions();

    // Enabling rules.
    bool PaneHasIcons(Pane pane) const;
    bool PaneHasSelection(Pane pane) const;

    CIclView* View(Pane pane) const { return m_panes[pane].view; }
    const QString& PaneName(Pane pane) const override { return m_panes[pane].path; }
    MessageSink& Messages() override { return m_messages; }
    bool PaneModified(Pane pane) const { return m_panes[pane].modified; }
    // The form Save writes the pane in: that of the 32-bit or 16-bit library it was read
    // from or last saved as; 16-bit for any other pane.
    LibraryForm PaneForm(Pane pane) const { return m_panes[pane].form; }
    // Either pane has unsaved changes.
    bool IsModified() const { return PaneModified(Pane::One) || PaneModified(Pane::Two); }
    bool ShowNumbers() const override { return m_bShowNumbers; }
    bool SoundOn() const override { return m_bSoundOn; }

    static const QString kUntitled;
    static const QString kOpenFilter;
    static const QString kSaveFilter;

    // What the document keeps of each pane.
    struct PaneFile {
        QString path;
        CIclView* view = nullptr;
        bool modified = false;
        LibraryForm form = LibraryForm::Ne16;
    };
    PaneArray<PaneFile> m_panes;
    QString m_strIconDir;
    bool m_bMouseCopy = true;
    bool m_bSoundOn = true;
    bool m_bShowNumbers = true;
    std::unique_ptr<CPendingFileList> m_pFileList;
    bool m_bSaveCancelled = false;

  signals:
    // A pane's name or modified state changed.
    void panesChanged();

  private:
    void SetPaneName(Pane pane, const QString& name);
    void SetPaneHeader(Pane pane, const QString& text);
    QStringList AskOpenFiles();
    FileDialogRequest SaveAsRequest(Pane pane) const;
    CDocDialogs& Dialogs();

    QPointer<QWidget> m_pOwner;
    PaneArray<CIclView*> m_views{};
    CQtDocDialogs m_qtDialogs;
    CDocDialogs* m_pDialogs = nullptr;
    SettingsStore& m_settings;
    MessageSink& m_messages;
    CRecentFiles m_recentFiles;
};

}  // namespace glyph
