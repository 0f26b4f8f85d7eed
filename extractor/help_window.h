// Skimlet's help: a window over the help pages bundled with the program.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace skimlet {

class THelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit THelpWindow(QWidget* parent = nullptr);

    // Shows the topic of a help context (1: the contents).
    void ShowContext(int context);
    void ShowPage(const QString& page);
    QString CurrentPage() const;

  private:
    QTextBrowser* m_pBrowser;
};

}  // namespace skimlet
