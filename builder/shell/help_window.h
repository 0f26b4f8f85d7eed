// Glyphary's help: one window over the help pages bundled with the program.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace glyph {

class CHelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit CHelpWindow(QWidget* parent = nullptr);

    // page is a bundled page, optionally with "#anchor".
    void ShowPage(const QString& page);
    QString CurrentPage() const;

  private:
    QTextBrowser* m_browser;
};

}  // namespace glyph
