/*
 * Shows the bundled help pages in a text browser with buttons for the contents and the page
 * history. Contexts are turned into page names, which go through HelpPageUrl to the browser.
 */
#include "extractor/help_window.h"

#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "extractor/skimlet_resources.h"

namespace skimlet {

// Qt::Window makes this a window of its own even when it has a parent.
THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("Skimlet Help"));
    setWindowIcon(ProgramIcon());
    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setOpenExternalLinks(false);
    auto* bar = new QToolBar(this);
    bar->addAction(tr("Contents"), this, [this] { ShowContext(1); });
    bar->addAction(tr("Back"), m_pBrowser, &QTextBrowser::backward);
    bar->addAction(tr("Forward"), m_pBrowser, &QTextBrowser::forward);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_pBrowser);
    resize(480, 440);
}

void THelpWindow::ShowContext(int context) {
    // Context 3 becomes "skimlet.html#context-3", an anchor within the one page; the contents are
    // that page from its top.
    ShowPage(context == 1 ? QStringLiteral("skimlet.html")
                          : QStringLiteral("skimlet.html#context-%1").arg(context));
}

void THelpWindow::ShowPage(const QString& page) {
    m_pBrowser->setSource(QUrl(HelpPageUrl(page)));
    show();
    // show() alone does not bring forward a window that is already open.
    raise();
    activateWindow();
}

QString THelpWindow::CurrentPage() const { return m_pBrowser->source().toString(); }

}  // namespace skimlet
