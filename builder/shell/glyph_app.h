// Glyphary's application object: the start-up that builds the document, the main frame
// and its two panes, the application's own commands and the values it keeps at exit.
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

#include "builder/common/message_box.h"
#include "builder/document/commands.h"
#include "builder/panes/pane_printer.h"

namespace glyph {

class CIclDoc;
class CMainFrame;
class SettingsStore;

class CGlyphApp : public QObject, public AppCommands {
    Q_OBJECT
  public:
    // messages: where the numbered messages go; null shows them in boxes. settings: the
    // store the program keeps its values in; null: the user's (AppSettings).
    explicit CGlyphApp(MessageSink* messages = nullptr, SettingsStore* settings = nullptr);
    ~CGlyphApp() override;

    // arguments: the command line after the program's name. False when the program is not
    // to run (the file named on the command line cannot be opened).
    bool InitInstance(const QStringList& arguments);
    // Saves the application's own values: the recent-file list of documents opened from
    // the command line, and the print preview's page count.
    void ExitInstance();

    void OnAppAbout() override;

    CIclDoc* Doc() const { return m_pDoc.get(); }
    CMainFrame* Frame() const { return m_pFrame.get(); }
    // The boxes the numbered messages show in when no other sink was given.
    MessageBoxSink& Boxes() { return m_boxes; }
    const QStringList& RecentFileList() const { return m_recentFiles; }
    int PreviewPages() const { return m_nPreviewPages; }
    // The current printer of the session and the printing commands.
    CPanePrinter& Printing() override { return m_printing; }

  private:
    void LoadStdProfileSettings();

    MessageBoxSink m_boxes;
    MessageSink& m_messages;
    SettingsStore& m_settings;
    std::unique_ptr<CIclDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
    QStringList m_recentFiles;
    int m_nPreviewPages = 0;
    CPanePrinter m_printing;
};

}  // namespace glyph
