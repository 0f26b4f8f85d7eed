// Skimlet's one window: browse to a program, library or icon file on the Icons page, see
// its icons in a one-row grid and save one; choose the grid's colours on the Options page.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <memory>

#include "extractor/caption_form.h"
#include "extractor/colour_value.h"
#include "extractor/form_dialogs.h"
#include "extractor/icon_pictures.h"

class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QAction;
class QFileSystemWatcher;
class QPushButton;
class QScrollArea;
class QTimer;

namespace skimlet {

class TDirectoryListBox;
class TDrawGrid;
class TDriveComboBox;
class TFileLabel;
class TFileListBox;
class THelpWindow;
class TTabControl;
class TWinRoller;

// A wrapping label keeps its width and grows downwards when the font needs more lines.
void FitHeight(QLabel* label);

class TForm1 : public TCaptionForm {
    Q_OBJECT
  public:
    // settingsFile: the path of skimlet.ini (see SettingsFilePath).
    explicit TForm1(const QString& settingsFile, QWidget* parent = nullptr);
    ~TForm1() override;

    // Browses to a directory, or to a file's directory and chooses the file. False when
    // the path is neither.
    bool OpenPath(const QString& path);
    void SetDialogs(TFormDialogs* dialogs) { m_pDialogs = dialogs ? dialogs : &m_ownDialogs; }

    QString CurrentFile() const { return m_strCurrentFile; }
    TColour BackgroundColour() const { return m_background; }
    TColour SelectedColour() const { return m_selected; }
    QString SettingsFile() const { return m_strSettingsFile; }
    QColor CellColour(int col) const;
    QImage Picture(int col) { return m_pictures.Picture(col); }
    THelpWindow* HelpWindow() const { return m_pHelp.get(); }

    // The components, by the names the handlers use.
    TTabControl* TabControl1;
    QWidget* IconsPage;
    QWidget* OptionsPage;
    QWidget* AboutPage;
    TDriveComboBox* DriveComboBox1;
    TDirectoryListBox* DirectoryListBox1;
    QComboBox* FilterComboBox1;
    TFileListBox* FileListBox1;
    QLabel* Label1;
    TFileLabel* FileLabel1;
    TDrawGrid* DrawGrid1;
    QPushButton* helpButton;
    QPushButton* saveIconButton;
    QPushButton* saveBitmapButton;
    QPushButton* backgroundColourButton;
    QLabel* backgroundColourText;
    QFrame* backgroundSeparator;
    QFrame* selectedSeparator;
    QPushButton* selectedColourButton;
    QLabel* selectedColourText;
    QFrame* BackgroundSwatch;
    QFrame* SelectedSwatch;
    QLabel* firstStartHint = nullptr;  // with the About page, built after the window shows
    QScrollArea* ScrollBox1 = nullptr;
    QMenu* PopupMenu1;
    QAction* SaveAsIcon1;
    QAction* SaveAsBitmap1;
    TWinRoller* WinRoller1;

  public slots:
    void TabControl1Change(int index);
    void DirectoryListBox1Change();
    void FilterComboBox1Change();
    void FileListBox1Click();
    void DrawGrid1Click();
    void DrawGrid1DblClick();
    void HelpButtonClick();
    void SaveIconButtonClick();
    void SaveBitmapButtonClick();
    void BackgroundColourButtonClick();
    void SelectedColourButtonClick();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void FormCreate();
    // Shows the icons of a file: the count, the grid from column 0 and enabled saving.
    void ShowIcons(const QString& path);
    // What is shown follows the disk: a browsed folder that vanished (its volume unmounted)
    // gives way to the nearest folder that still exists; a shown file that changed is read
    // again, its selection kept where it still exists.
    void Watch();
    void CheckBrowsedFolder();
    void CheckShownFile();
    void ReadShownFileAgain();
    void BuildIconsPage();
    void BuildOptionsPage();
    void BuildAboutPage();
    // The About page, built on its first showing or once the window has shown: its fonts
    // and rich text cost more than the rest of the window.
    void EnsureAboutPage();
    bool m_aboutBuilt = false;
    void DrawGrid1DrawCell(QPainter& painter, int col, const QRect& rect);
    void ShowPage(int index);
    void SetSaveButtons(bool enabled);
    void UpdateSwatches();
    bool WriteFile(const QString& path, const std::vector<std::uint8_t>& bytes);
    void WriteColour(const char* key, TColour value);

    QString m_strCurrentFile;
    TColour m_background = kWhite;
    TColour m_selected = kButtonFace;
    QString m_strSettingsFile;
    TIconPictures m_pictures;
    QColor m_dialogColour = Qt::black;
    QString m_strLastIconFile;
    QString m_strLastBitmapFile;
    TFormDialogs m_ownDialogs;
    TFormDialogs* m_pDialogs = &m_ownDialogs;
    std::unique_ptr<THelpWindow> m_pHelp;
    QFileSystemWatcher* m_pWatcher = nullptr;
    QTimer* m_pReread =
        nullptr;              // a file being written signals many times: read it once it is quiet
    bool m_bShowing = false;  // the icons of m_strCurrentFile are shown
    QDateTime m_shownTime;    // the shown file's modification time and size when read
    qint64 m_nShownSize = -1;
};

}  // namespace skimlet
