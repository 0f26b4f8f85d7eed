// Saving the selected icon, and the two colours of the Options page.
#include <QDir>
#include <QFileInfo>
#include <QFrame>

#include "extractor/draw_grid.h"
#include "extractor/file_list_box.h"
#include "extractor/icon_files.h"
#include "extractor/main_form.h"
#include "extractor/profile_file.h"
#include "platform/safe_save.h"

namespace skimlet {
namespace {

// The dialog opens on the name chosen last time, else in the directory being browsed.
QString StartPath(const QString& last, const QString& browsed) {
    return last.isEmpty() ? browsed : last;
}

}  // namespace

// Each step runs only if the one before it succeeded. A failure at any of them cancels the save,
// tells the user and returns false.
bool TForm1::WriteFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
    platform::SafeSave save(path.toStdString());
    if (save.open() && save.write(bytes) && save.commit()) return true;
    save.cancel();
    m_pDialogs->Message(
        this, QStringLiteral("Cannot create file \"%1\".").arg(QDir::toNativeSeparators(path)));
    return false;
}

void TForm1::SaveIconButtonClick() {
    // Taken before the dialog opens: events still run while it is up, and a changed file may be
    // read again then. What gets saved is the icon that was selected when the command was given.
    const QImage picture = m_pictures.Picture(DrawGrid1->Col());
    const QString path = m_pDialogs->SaveFileName(
        this, {QStringLiteral("Save Icon"),
               {QStringLiteral("Icons (*.ico)"), QStringLiteral("All Files (*.*)")},
               QStringLiteral("ico"),
               StartPath(m_strLastIconFile, FileListBox1->Directory())});
    if (path.isEmpty()) return;
    // Remembered before the picture is checked or written, so the next dialog opens here even
    // after a failure.
    m_strLastIconFile = path;
    // IconFileBytes gives no bytes for a null picture, so without this check an empty file would
    // be written.
    if (picture.isNull()) {
        m_pDialogs->Message(this, QStringLiteral("Icon image is not valid"));
        return;
    }
    WriteFile(path, IconFileBytes(picture));
}

// Bitmaps keep a last path of their own, so saving an icon does not change where this dialog
// opens.
void TForm1::SaveBitmapButtonClick() {
    const QImage picture = m_pictures.Picture(DrawGrid1->Col());
    const QString path = m_pDialogs->SaveFileName(
        this, {QStringLiteral("Save Bitmap"),
               {QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("All Files (*.*)")},
               QStringLiteral("bmp"),
               StartPath(m_strLastBitmapFile, FileListBox1->Directory())});
    if (path.isEmpty()) return;
    m_strLastBitmapFile = path;
    // Without an icon the file is the plain background square.
    WriteFile(path, BitmapFileBytes(picture, ResolveColour(m_background, palette())));
}

// Section, key and the signed 32-bit form must match what FormCreate reads back at the next start.
void TForm1::WriteColour(const char* key, TColour value) {
    // Not stored when the file cannot be written; the colour holds for this run.
    TProfileFile(m_strSettingsFile)
        .WriteInteger(QStringLiteral("Colors"), QLatin1String(key),
                      static_cast<std::int32_t>(value));
}

void TForm1::UpdateSwatches() {
    const auto paint = [this](QFrame* swatch, TColour value) {
        QPalette p = swatch->palette();
        // The Window role is the one a swatch fills itself with, as its autoFillBackground is on.
        p.setColor(QPalette::Window, ResolveColour(value, palette()));
        swatch->setPalette(p);
    };
    paint(BackgroundSwatch, m_background);
    paint(SelectedSwatch, m_selected);
}

void TForm1::BackgroundColourButtonClick() {
    // Both colour buttons share m_dialogColour, so either dialog opens on the colour picked last
    // with either button.
    const auto chosen = m_pDialogs->ChooseColour(this, m_dialogColour);
    if (!chosen) return;
    m_dialogColour = *chosen;
    m_background = ColourValue(*chosen);
    DrawGrid1->SetColour(ResolveColour(m_background, palette()));
    UpdateSwatches();
    WriteColour("Background", m_background);
}

void TForm1::SelectedColourButtonClick() {
    const auto chosen = m_pDialogs->ChooseColour(this, m_dialogColour);
    if (!chosen) return;
    m_dialogColour = *chosen;
    m_selected = ColourValue(*chosen);
    // The grid holds no copy of this colour: CellColour reads m_selected at each paint, so a
    // repaint is enough. The background colour, in contrast, is also handed to the grid.
    DrawGrid1->viewport()->update();
    UpdateSwatches();
    WriteColour("Selected", m_selected);
}

}  // namespace skimlet
