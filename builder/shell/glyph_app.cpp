#include "glyph_app.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

#include "builder/common/settings_store.h"
#include "builder/document/icl_doc.h"
#include "builder/res/resources.h"
#include "builder/res/strings.h"
#include "builder/shell/about_dlg.h"
#include "builder/shell/command_line.h"
#include "builder/shell/file_type.h"
#include "builder/shell/main_frame.h"
#include "platform/safe_save.h"

namespace glyph {
namespace {

constexpr int kRecentFiles = 4;

}  // namespace

CGlyphApp::CGlyphApp(MessageSink* messages, SettingsStore* settings)
    : m_messages(messages ? *messages : m_boxes),
      m_settings(settings ? *settings : AppSettings()),
      m_printing(m_messages) {}

CGlyphApp::~CGlyphApp() {
    // The frame and its panes go before the document they point to.
    m_pFrame.reset();
    m_pDoc.reset();
}

void CGlyphApp::LoadStdProfileSettings() {
    m_recentFiles.clear();
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString path = m_settings.ReadString(StdRecentFileEntry(i));
        if (!path.isEmpty()) m_recentFiles << path;
    }
    m_nPreviewPages = m_settings.ReadInt(Setting::PreviewPages);
}

bool CGlyphApp::InitInstance(const QStringList& arguments) {
    // Under a file-size limit the file-type registration and the settings are written past
    // it too: such a write fails like any other, it does not end the program.
    platform::IgnoreFileSizeSignal();
    QCoreApplication::setOrganizationName(QStringLiteral("Tallowmere"));
    QCoreApplication::setApplicationName(LoadString(kIdsAppTitle));
    InitResources();
    LoadStdProfileSettings();

    m_pDoc = std::make_unique<CIclDoc>(m_settings, m_messages);
    m_pFrame = std::make_unique<CMainFrame>(m_pDoc.get(), this, m_settings);
    m_pDoc->SetOwner(m_pFrame.get());
    m_boxes.setOwner(m_pFrame.get());
    m_boxes.setBeforeShow([this] {
        if (m_pFrame) m_pFrame->Progress().Reveal();
    });

    const QString name = CommandLineFileName(arguments);
    if (!name.isEmpty()) {
        const QString path = ResolveCommandLineFile(name);
        if (!m_pDoc->OnOpenDocument(path)) {
            m_pFrame.reset();
            m_pDoc.reset();
            return false;
        }
        m_recentFiles.removeAll(path);
        m_recentFiles.prepend(path);
        while (m_recentFiles.size() > kRecentFiles) m_recentFiles.removeLast();
    } else {
        m_pDoc->OnNewDocument();
    }
    m_pFrame->InitialUpdateFrame();
    m_pFrame->show();
    m_pFrame->setAcceptDrops(true);
    m_pFrame->setWindowTitle(LoadString(kIdsAppTitle));
    // Once the window has shown: the program icon, which every window takes, is read at all
    // its sizes and handed to the window manager whole, which is no part of the first frame;
    // the file type is the desktop's business, not the window's.
    QTimer::singleShot(0, this, [] {
        QApplication::setWindowIcon(ProgramIcon());
        RegisterIclFileType(QCoreApplication::applicationFilePath());
    });

    // Logging off asks the save questions (when the session lets us) and keeps the layout.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!m_pDoc || !m_pFrame) return;
        if (manager.allowsInteraction() && !m_pDoc->SaveModified()) {
            manager.cancel();
            return;
        }
        m_pFrame->SaveLayout();
    });
    return true;
}

void CGlyphApp::ExitInstance() {
    for (int i = 0; i < m_recentFiles.size(); ++i)
        m_settings.Write(StdRecentFileEntry(i + 1), m_recentFiles[i]);
    if (m_nPreviewPages != 0) m_settings.Write(Setting::PreviewPages, m_nPreviewPages);
}

void CGlyphApp::OnAppAbout() {
    CAboutDlg about(m_pFrame.get());
    about.exec();
}

}  // namespace glyph
