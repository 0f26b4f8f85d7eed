/*
 * Builds the main window and ties its browsing controls together. A choice flows one way: the
 * drive sets the directory, the directory and the filter set the file list, and a chosen file is
 * opened by ShowIcons, which fills the grid. Going back a step clears what depended on it.
 * m_bShowing tells whether m_strCurrentFile is on show; the file watcher, the re-read timer and
 * the check at window activation all act on that file only while it is set.
 */
#include "extractor/main_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

#include "extractor/directory_list_box.h"
#include "extractor/draw_grid.h"
#include "extractor/drive_combo_box.h"
#include "extractor/file_label.h"
#include "extractor/file_list_box.h"
#include "extractor/help_window.h"
#include "extractor/profile_file.h"
#include "extractor/skimlet_resources.h"
#include "extractor/tab_control.h"
#include "extractor/win_roller.h"
#include "platform/icon_qimage.h"

namespace skimlet {
namespace {

// A 32-pixel picture at an offset of 3 leaves the same margin on both sides: 3 + 32 + 3 = 38.
constexpr int kCellSize = 38;
constexpr int kIconOffset = 3;

// The text is what the combo box shows; the mask travels as the item's data and is read back by
// FilterComboBox1Change and OpenPath.
struct FilterEntry {
    const char* text;
    const char* mask;
};

// The first three are the Windows kinds of file that hold icons; .icl libraries and every
// file follow for what the others do not catch.
constexpr FilterEntry kFilters[] = {
    {"Applications (*.exe)", "*.exe"},
    {"Application Extensions (*.dll)", "*.dll"},
    {"Icons (*.ico)", "*.ico"},
    {"Icon libraries (*.icl)", "*.icl"},
    {"All files (*)", "*"},
};

// The pages all lie in the same place, so just one of them may be visible at a time.
QWidget* Panel(QWidget* parent, const char* name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(8, 32, 401, 257);
    return panel;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

QFrame* Bevel(QWidget* parent, const char* name, QRect geometry) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QLatin1String(name));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(geometry);
    return bevel;
}

}  // namespace

// Makes a label taller when its wrapped text needs it, but never lower: a height of 33 stays for
// text that needs 26 and becomes 39 for text that needs 39. The label's width must be set first,
// as the wrapping depends on it.
void FitHeight(QLabel* label) {
    label->setFixedHeight(std::max(label->height(), label->heightForWidth(label->width())));
}

// The order matters. The watcher and the timer come before the pages, because setting the first
// directory can already lead to Watch. FormCreate comes after the pages, because it colours their
// widgets and may switch tabs.
TForm1::TForm1(const QString& settingsFile, QWidget* parent)
    : TCaptionForm(parent), m_strSettingsFile(settingsFile) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Skimlet"));
    // The icon, read at every size and handed to the window manager whole, once the window
    // has shown.
    QTimer::singleShot(0, this, [this] { setWindowIcon(ProgramIcon()); });
    // A small sans serif of the width the layout was drawn for, where one is installed.
    QFont font = QApplication::font();
    // The families are tried in this order; the application's own font ends the list as the
    // fallback.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"), font.family()});
    font.setPixelSize(11);
    setFont(font);
    SetClientSize(QSize(433, 313));

    m_pWatcher = new QFileSystemWatcher(this);
    connect(m_pWatcher, &QFileSystemWatcher::directoryChanged, this,
            [this] { CheckBrowsedFolder(); });
    connect(m_pWatcher, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
        // Starting a running timer restarts it, so a program that writes the file in many steps
        // causes one read, 150 ms after its last change. The path is compared because a signal may
        // still arrive for a file shown earlier.
        if (m_bShowing && path == m_strCurrentFile) m_pReread->start();
    });
    m_pReread = new QTimer(this);
    m_pReread->setSingleShot(true);
    m_pReread->setInterval(150);
    connect(m_pReread, &QTimer::timeout, this, &TForm1::ReadShownFileAgain);

    TabControl1 = new TTabControl(
        {QStringLiteral("Icons"), QStringLiteral("Options"), QStringLiteral("About")},
        ClientArea());
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setGeometry(8, 8, 417, 297);
    connect(TabControl1, &TTabControl::Change, this, &TForm1::TabControl1Change);

    IconsPage = Panel(TabControl1, "IconsPage");
    OptionsPage = Panel(TabControl1, "OptionsPage");
    AboutPage = Panel(TabControl1, "AboutPage");
    OptionsPage->hide();
    AboutPage->hide();
    BuildIconsPage();
    BuildOptionsPage();
    // The page is built once the event loop runs, which keeps it out of the window's start. If
    // something needed it sooner, this does nothing.
    QTimer::singleShot(0, this, [this] { EnsureAboutPage(); });

    WinRoller1 = new TWinRoller(this);
    WinRoller1->setObjectName(QStringLiteral("WinRoller1"));
    WinRoller1->SetEnabled(true);

    FormCreate();
    CentreOnScreen();
    Watch();
}

// Defined where THelpWindow is a complete type, which deleting it through m_pHelp requires.
TForm1::~TForm1() = default;

void TForm1::BuildIconsPage() {
    DriveComboBox1 = new TDriveComboBox(IconsPage);
    DriveComboBox1->setGeometry(0, 0, 189, 19);
    DriveComboBox1->setWhatsThis(tr("The drive to browse: every mounted volume."));

    DirectoryListBox1 = new TDirectoryListBox(IconsPage);
    DirectoryListBox1->setGeometry(0, 22, 189, 99);
    // The directory list asks the drive box for volume roots, so both go by the same list of
    // volumes.
    DirectoryListBox1->RootOf = [this](const QString& path) {
        return DriveComboBox1->RootOf(path);
    };
    DirectoryListBox1->setWhatsThis(
        tr("The folder being browsed. Double-click a folder to open it."));

    FilterComboBox1 = new QComboBox(IconsPage);
    FilterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
    FilterComboBox1->setGeometry(0, 124, 189, 21);
    for (const FilterEntry& f : kFilters)
        FilterComboBox1->addItem(QLatin1String(f.text), QLatin1String(f.mask));
    FilterComboBox1->setWhatsThis(tr("The kind of file listed."));

    FileListBox1 = new TFileListBox(IconsPage);
    FileListBox1->setGeometry(192, 0, 209, 145);
    // Must be the mask of the filter box's first item, which is the one it starts on.
    FileListBox1->SetMask(QLatin1String(kFilters[0].mask));
    FileListBox1->setWhatsThis(tr("The files of the folder. Choose one to see its icons."));

    Label1 = new QLabel(IconsPage);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 159, 12, 13);
    Label1->hide();

    FileLabel1 = new TFileLabel(IconsPage);
    FileLabel1->setObjectName(QStringLiteral("FileLabel1"));
    FileLabel1->setGeometry(0, 173, 297, 13);
    FileLabel1->SetDirection(TDirection::drFromLeft);
    FileLabel1->SetSeparator(QStringLiteral("/"));

    DrawGrid1 = new TDrawGrid(IconsPage);
    DrawGrid1->setObjectName(QStringLiteral("DrawGrid1"));
    DrawGrid1->setGeometry(0, 188, 297, 65);
    DrawGrid1->SetDefaultColWidth(kCellSize);
    DrawGrid1->SetDefaultRowHeight(kCellSize);
    DrawGrid1->SetColCount(1);
    DrawGrid1->OnDrawCell = [this](QPainter& p, int col, const QRect& r) {
        DrawGrid1DrawCell(p, col, r);
    };
    DrawGrid1->setWhatsThis(
        tr("The icons of the chosen file. Double-click one, or right-click it, to save it."));
    DrawGrid1->hide();

    helpButton = Button(IconsPage, "helpButton", QStringLiteral("&Help"), {304, 152, 97, 30});
    // The Tab key passes over this button; only a click gives it the focus.
    helpButton->setFocusPolicy(Qt::ClickFocus);
    saveIconButton =
        Button(IconsPage, "saveIconButton", QStringLiteral("Save As &Icon"), {304, 188, 97, 30});
    saveBitmapButton = Button(IconsPage, "saveBitmapButton", QStringLiteral("Save As &Bitmap"),
                              {304, 224, 97, 30});
    saveIconButton->setWhatsThis(tr("Saves the selected icon as a 16-colour icon file."));
    saveBitmapButton->setWhatsThis(
        tr("Saves the selected icon as a 32 x 32 bitmap over the background colour."));
    // No file is chosen yet, so there is nothing to save.
    SetSaveButtons(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    SaveAsIcon1 = PopupMenu1->addAction(QStringLiteral("Save As &Icon..."));
    SaveAsIcon1->setObjectName(QStringLiteral("SaveAsIcon1"));
    SaveAsBitmap1 = PopupMenu1->addAction(QStringLiteral("Save As &Bitmap..."));
    SaveAsBitmap1->setObjectName(QStringLiteral("SaveAsBitmap1"));
    DrawGrid1->SetPopupMenu(PopupMenu1);

    // The signals are connected before the starting directory is set below, so that its Change
    // fills the file list. A drive that cannot be opened may have been removed, hence the new
    // enumeration.
    connect(DriveComboBox1, &TDriveComboBox::DriveChanged, this, [this](const QString& root) {
        if (!DirectoryListBox1->SetDirectory(root)) DriveComboBox1->Refresh();
    });
    connect(DirectoryListBox1, &TDirectoryListBox::Change, this, &TForm1::DirectoryListBox1Change);
    // activated is sent for the user's choices only. Code that sets the index, as OpenPath does,
    // has to call FilterComboBox1Change itself.
    connect(FilterComboBox1, &QComboBox::activated, this, [this] { FilterComboBox1Change(); });
    connect(FileListBox1, &TFileListBox::Click, this, &TForm1::FileListBox1Click);
    connect(DrawGrid1, &TDrawGrid::Click, this, &TForm1::DrawGrid1Click);
    connect(DrawGrid1, &TDrawGrid::DblClick, this, &TForm1::DrawGrid1DblClick);
    connect(helpButton, &QPushButton::clicked, this, &TForm1::HelpButtonClick);
    connect(saveIconButton, &QPushButton::clicked, this, &TForm1::SaveIconButtonClick);
    connect(saveBitmapButton, &QPushButton::clicked, this, &TForm1::SaveBitmapButtonClick);
    connect(SaveAsIcon1, &QAction::triggered, this, &TForm1::SaveIconButtonClick);
    connect(SaveAsBitmap1, &QAction::triggered, this, &TForm1::SaveBitmapButtonClick);

    // The process's working directory is where browsing starts.
    DirectoryListBox1->SetDirectory(QDir::currentPath());
}

void TForm1::BuildOptionsPage() {
    backgroundColourButton = Button(OptionsPage, "backgroundColourButton",
                                    QStringLiteral("Background Color"), {16, 24, 105, 25});
    backgroundColourText =
        new QLabel(QStringLiteral("Select the color that will appear behind the icons displayed."),
                   OptionsPage);
    backgroundColourText->setObjectName(QStringLiteral("backgroundColourText"));
    backgroundColourText->setWordWrap(true);
    backgroundColourText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    backgroundColourText->setGeometry(128, 24, 177, 33);
    FitHeight(backgroundColourText);
    backgroundSeparator = Bevel(OptionsPage, "backgroundSeparator", {16, 64, 361, 2});
    selectedColourButton = Button(OptionsPage, "selectedColourButton",
                                  QStringLiteral("Selected Color"), {16, 80, 105, 25});
    selectedColourText = new QLabel(
        QStringLiteral("Select the color that will appear behind the icon that is currently "
                       "selected."),
        OptionsPage);
    selectedColourText->setObjectName(QStringLiteral("selectedColourText"));
    selectedColourText->setWordWrap(true);
    selectedColourText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    selectedColourText->setGeometry(128, 80, 193, 33);
    FitHeight(selectedColourText);
    selectedSeparator = Bevel(OptionsPage, "selectedSeparator", {16, 120, 361, 2});

    // The colour each button sets, at a glance.
    auto swatch = [this](const char* name, int top) {
        auto* s = new QFrame(OptionsPage);
        s->setObjectName(QLatin1String(name));
        s->setFrameStyle(QFrame::Box | QFrame::Plain);
        // Without this the frame would not paint the Window colour that UpdateSwatches gives it.
        s->setAutoFillBackground(true);
        s->setGeometry(337, top, 40, 25);
        return s;
    };
    BackgroundSwatch = swatch("BackgroundSwatch", 24);
    SelectedSwatch = swatch("SelectedSwatch", 80);

    connect(backgroundColourButton, &QPushButton::clicked, this,
            &TForm1::BackgroundColourButtonClick);
    connect(selectedColourButton, &QPushButton::clicked, this, &TForm1::SelectedColourButtonClick);
}

// Applies the stored settings, with white and the button face as the default colours. A missing
// settings file marks the first start; writing the Opened value then creates the file, so the next
// start goes straight to the icons.
void TForm1::FormCreate() {
    const TProfileFile settings(m_strSettingsFile);
    if (!QFileInfo::exists(m_strSettingsFile)) {
        // First start: the About page says what the program is for.
        EnsureAboutPage();
        firstStartHint->show();
        TabControl1->SetTabIndex(2);
        AboutPage->show();
        IconsPage->hide();
        TProfileFile(m_strSettingsFile)
            .WriteInteger(QStringLiteral("Startup"), QStringLiteral("Opened"), 1);
    }
    // The inverse of WriteColour: the value is stored as a signed 32-bit number and cast back to a
    // TColour.
    m_background = static_cast<TColour>(settings.ReadInteger(
        QStringLiteral("Colors"), QStringLiteral("Background"), static_cast<std::int32_t>(kWhite)));
    DrawGrid1->SetColour(ResolveColour(m_background, palette()));
    m_selected = static_cast<TColour>(settings.ReadInteger(QStringLiteral("Colors"),
                                                           QStringLiteral("Selected"),
                                                           static_cast<std::int32_t>(kButtonFace)));
    UpdateSwatches();
}

// Called from the start-up timer, from FormCreate and from ShowPage; whichever comes first builds
// the page and the others find the flag set.
void TForm1::EnsureAboutPage() {
    if (m_aboutBuilt) return;
    m_aboutBuilt = true;
    BuildAboutPage();
}

// The numbers follow the order of the tab names given to TabControl1: 0 Icons, 1 Options, 2 About.
void TForm1::ShowPage(int index) {
    if (index == 2) EnsureAboutPage();
    IconsPage->setVisible(index == 0);
    OptionsPage->setVisible(index == 1);
    AboutPage->setVisible(index == 2);
}

void TForm1::TabControl1Change(int index) {
    // ShowPage alone would show the Icons page before hiding the one it replaces. Hiding all of
    // them first keeps two pages from being visible together.
    IconsPage->hide();
    OptionsPage->hide();
    AboutPage->hide();
    ShowPage(index);
}

void TForm1::SetSaveButtons(bool enabled) {
    saveIconButton->setEnabled(enabled);
    saveBitmapButton->setEnabled(enabled);
}

void TForm1::DirectoryListBox1Change() {
    // Cleared first, so that a re-read still waiting in the timer finds nothing to do and Watch
    // leaves the old file out.
    m_bShowing = false;
    FileListBox1->SetDirectory(DirectoryListBox1->Directory());
    DriveComboBox1->ShowDriveOf(DirectoryListBox1->Directory());
    FileLabel1->SetFileName(QString());
    Label1->hide();
    DrawGrid1->hide();
    SetSaveButtons(false);
    Watch();
}

// A new mask refills the list with nothing chosen, so the icons on show no longer belong to a
// choice. The folder is the same and stays watched; a signal for the old file is ignored while
// m_bShowing is false.
void TForm1::FilterComboBox1Change() {
    m_bShowing = false;
    FileListBox1->SetMask(FilterComboBox1->currentData().toString());
    Label1->hide();
    DrawGrid1->hide();
    SetSaveButtons(false);
}

void TForm1::FileListBox1Click() {
    const QString path = FileListBox1->FileName();
    if (!path.isEmpty()) ShowIcons(path);
}

// Also used to read the shown file again, so it must work when path is already the current file.
// Scrolling and selection return to the first icon; ReadShownFileAgain puts them back afterwards.
void TForm1::ShowIcons(const QString& path) {
    const QFileInfo file(path);
    // Time and size are noted before the file is opened. A change made during the reading then
    // differs from them and is found by CheckShownFile; noted afterwards, it would go unseen.
    m_shownTime = file.lastModified();
    // -1 stands for a missing file, which keeps it apart from an empty one of size 0.
    m_nShownSize = file.exists() ? file.size() : -1;
    const int count = m_pictures.Open(path);
    if (count == 0) {
        DrawGrid1->hide();
        Label1->setText(QStringLiteral("No icons found."));
    } else {
        Label1->setText(count == 1 ? QStringLiteral("1 icon found.")
                                   : QString::number(count) + QStringLiteral(" icons found."));
        DrawGrid1->SetColCount(count);
        DrawGrid1->show();
    }
    // The label was laid out 12 pixels wide and has to grow to its text.
    Label1->adjustSize();
    FileLabel1->SetFileName(path);
    Label1->show();
    m_strCurrentFile = path;
    DrawGrid1->SetLeftCol(0);
    DrawGrid1->SetCol(0);
    // Needed even when the column count and the selection are the same as before, as the pictures
    // are new.
    DrawGrid1->viewport()->update();
    SetSaveButtons(true);
    // Set before Watch, which adds the file only while it is showing.
    m_bShowing = true;
    Watch();
}

// Points the watcher at the browsed folder and the shown file, dropping everything watched before.
// Adding the file afresh after each read matters, because QFileSystemWatcher stops watching a file
// that was removed or replaced by renaming.
void TForm1::Watch() {
    // removePaths prints a warning when given an empty list.
    if (!m_pWatcher->files().isEmpty()) m_pWatcher->removePaths(m_pWatcher->files());
    if (!m_pWatcher->directories().isEmpty()) m_pWatcher->removePaths(m_pWatcher->directories());
    QStringList paths{DirectoryListBox1->Directory()};
    if (m_bShowing && QFileInfo::exists(m_strCurrentFile)) paths << m_strCurrentFile;
    m_pWatcher->addPaths(paths);  // where the system watches nothing, activation checks
}

// When the browsed folder has disappeared, moves to its nearest ancestor that still exists. If
// /media/disk/icons is gone together with /media/disk, browsing goes on in /media.
void TForm1::CheckBrowsedFolder() {
    const QString browsed = DirectoryListBox1->Directory();
    if (browsed.isEmpty() || QFileInfo(browsed).isDir()) return;
    QString nearest = browsed;
    while (!QFileInfo(nearest).isDir()) {
        const QString parent = QFileInfo(nearest).absolutePath();
        // A root is its own parent; without this check the loop would not end when even the root
        // is missing.
        if (parent == nearest) break;
        nearest = parent;
    }
    DriveComboBox1->Refresh();  // the volume may be gone from the list too
    // The folder found may exist and still refuse to open; the file system's root is the last
    // resort.
    if (!DirectoryListBox1->SetDirectory(nearest))
        DirectoryListBox1->SetDirectory(QDir::rootPath());
    Watch();
}

// Covers changes the watcher did not report. Either a new time or a new size counts, and a deleted
// file shows up as size -1.
void TForm1::CheckShownFile() {
    if (!m_bShowing) return;
    const QFileInfo file(m_strCurrentFile);
    if (file.lastModified() != m_shownTime || (file.exists() ? file.size() : -1) != m_nShownSize)
        ReadShownFileAgain();
}

void TForm1::ReadShownFileAgain() {
    // The timer may fire after the user has moved on to another folder or filter.
    if (!m_bShowing) return;
    // Both positions are saved first because ShowIcons sets them to 0.
    const int col = DrawGrid1->Col();
    const int left = DrawGrid1->LeftCol();
    ShowIcons(m_strCurrentFile);
    // If icon 12 was selected and the file now holds 5, that column no longer exists and the first
    // icon stays selected.
    if (col >= DrawGrid1->ColCount()) return;
    DrawGrid1->SetLeftCol(left);
    DrawGrid1->SetCol(col);
}

void TForm1::changeEvent(QEvent* event) {
    TCaptionForm::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only gaining it
    // triggers the checks. The folder goes first: if it was lost, moving away clears m_bShowing
    // and the file check has nothing left to do.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        CheckBrowsedFolder();
        CheckShownFile();
    }
}

// Colours are resolved at each paint, so a new choice or palette shows without anything being
// stored per cell.
QColor TForm1::CellColour(int col) const {
    return ResolveColour(col == DrawGrid1->Col() ? m_selected : m_background, palette());
}

void TForm1::DrawGrid1DrawCell(QPainter& painter, int col, const QRect& rect) {
    // The cell is filled first, since the background shows through the transparent parts of the
    // icon. An icon without a picture leaves just the coloured cell.
    painter.fillRect(rect, CellColour(col));
    // The first paint of a cell is what decodes its icon; later paints find it in the cache.
    const QImage picture = m_pictures.Picture(col);
    if (!picture.isNull())
        platform::DrawIconPicture(
            painter,
            QRect(QPoint(rect.left() + kIconOffset, rect.top() + kIconOffset), picture.size()),
            picture);
}

void TForm1::DrawGrid1Click() { SetSaveButtons(true); }

void TForm1::DrawGrid1DblClick() {
    // A double-click obeys the same state as the button, so it cannot save while saving is
    // disabled.
    if (saveIconButton->isEnabled()) SaveIconButtonClick();
}

void TForm1::HelpButtonClick() {
    // Made at the first use and then kept, so reopening help finds the same window and page
    // history. It has no parent and can lie behind the main window.
    if (!m_pHelp) m_pHelp = std::make_unique<THelpWindow>();
    m_pHelp->ShowContext(1);
}

// Returns false when the path does not exist, its folder cannot be opened or the file is not in
// the list. A folder is only browsed to; a file is also chosen, which shows its icons.
bool TForm1::OpenPath(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return DirectoryListBox1->SetDirectory(info.absoluteFilePath());
    if (!info.isFile() || !DirectoryListBox1->SetDirectory(info.absolutePath())) return false;
    // The filter of the file's kind, else every file.
    int filter = FilterComboBox1->count() - 1;
    // The first match wins, so the catch-all mask must stay last in kFilters. QDir::match ignores
    // case: APP.EXE takes entry 0, while notes.txt runs through to the last one.
    for (int i = 0; i < FilterComboBox1->count(); ++i) {
        const QString mask = FilterComboBox1->itemData(i).toString();
        if (QDir::match(mask, info.fileName())) {
            filter = i;
            break;
        }
    }
    FilterComboBox1->setCurrentIndex(filter);
    // The mask has to be applied before the file is chosen, because ChooseFile finds only names
    // that are listed. Its Click then leads through FileListBox1Click to ShowIcons.
    FilterComboBox1Change();
    const bool listed = FileListBox1->ChooseFile(info.fileName());
    // Brings the Icons page forward, also at a first start, where FormCreate has put the About
    // page in front.
    TabControl1->SetTabIndex(0);
    TabControl1Change(0);
    return listed;
}

}  // namespace skimlet
