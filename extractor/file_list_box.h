// The files of the browsed directory that match the mask. Masks match without regard to
// case: the files come from Windows, where APP.EXE and app.exe are the same kind of file.
#pragma once

#include <QListWidget>

namespace skimlet {

class TFileListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit TFileListBox(QWidget* parent = nullptr);

    QString Directory() const { return m_strDirectory; }
    void SetDirectory(const QString& dir);
    QString Mask() const { return m_strMask; }
    void SetMask(const QString& mask);
    // Lists the directory again, keeping the chosen file when it is still there.
    void Refresh();
    // The chosen file's full path, or empty.
    QString FileName() const;
    // Chooses the named file of the directory, as a click does; false when not listed.
    bool ChooseFile(const QString& name);

  signals:
    // A file was chosen, with the mouse or the keyboard.
    void Click();

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void Fill();

    QString m_strDirectory;
    QString m_strMask = QStringLiteral("*.exe");
    bool m_bFilling = false;
    int m_nRowAtPress = -1;
};

}  // namespace skimlet
