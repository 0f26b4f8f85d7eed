/*
 * Shows the bundled help pages in a text browser with a small toolbar; Back and Forward use the
 * browser's own history.
 */
#include "help_window.h"

#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "builder/res/resources.h"

namespace glyph {

// Qt::Window keeps this a separate window even when it is given a parent.
CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("Glyphary Help"));
    setWindowIcon(ProgramIcon());
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(false);
    auto* bar = new QToolBar(this);
    bar->addAction(tr("Contents"), this,
                   [this] { ShowPage(QStringLiteral("glyphary.html#contents")); });
    bar->addAction(tr("Back"), m_browser, &QTextBrowser::backward);
    bar->addAction(tr("Forward"), m_browser, &QTextBrowser::forward);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser);
    resize(560, 480);
}

void CHelpWindow::ShowPage(const QString& page) {
    m_browser->setSource(QUrl(HelpPageUrl(page)));
    // The window may already be open behind others, so showing it is not enough.
    show();
    raise();
    activateWindow();
}

// This is the full address, not the name given to ShowPage: "using_help.html" comes back as
// "qrc:/glyphary/help/using_help.html".
QString CHelpWindow::CurrentPage() const { return m_browser->source().toString(); }

}  // namespace glyph
