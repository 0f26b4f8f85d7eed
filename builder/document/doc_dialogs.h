// The document's file dialogs and its save question, behind one small interface so that
// tests can answer them. The real ones are Qt's file dialog and message box.
#pragma once

#include <QImage>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace glyph {

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    QString directory;  // empty: the dialog's own choice
    QString fileName;   // the proposed name, or empty
    // Pairs of display text and patterns separated by bars, as in "Text|*.a;*.b|...||".
    QString filter;
    QString defaultSuffix;   // added when the typed name has none
    int selectedFilter = 0;  // the pair of `filter` chosen when the dialog opens
    bool multiSelect = false;
    bool mustExist = true;         // Open: every chosen file must exist
    bool confirmOverwrite = true;  // Save: ask before an existing file is replaced
    // Shown beside the file list under "Selected icon:", as the export dialog does; null:
    // a plain dialog.
    QImage selectedIcon;
};

class CDocDialogs {
  public:
    virtual ~CDocDialogs() = default;
    // The chosen paths, empty when cancelled.
    virtual QStringList RunFileDialog(QWidget* owner, const FileDialogRequest& request) = 0;
    // A "Glyphary" box with the exclamation icon and the given buttons; the one pressed,
    // QMessageBox::Cancel when closed.
    virtual QMessageBox::StandardButton Ask(QWidget* owner, const QString& text,
                                            QMessageBox::StandardButtons buttons) = 0;
    // A folder browser titled title, opening at start; the chosen folder, empty when
    // cancelled. Qt's own unless overridden.
    virtual QString BrowseForFolder(QWidget* owner, const QString& title, const QString& start);
    // The pair of the filter the last file dialog closed with (that one's selectedFilter
    // when it was cancelled).
    int ChosenFilter() const { return m_nChosenFilter; }

  protected:
    int m_nChosenFilter = 0;
};

// Qt's file dialog and message box.
class CQtDocDialogs : public CDocDialogs {
  public:
    QStringList RunFileDialog(QWidget* owner, const FileDialogRequest& request) override;
    QMessageBox::StandardButton Ask(QWidget* owner, const QString& text,
                                    QMessageBox::StandardButtons buttons) override;
};

// The panel of the export dialog: "Selected icon:" and the picture in a frame. Object name
// "selectedIconPanel"; the picture's label "selectedIcon".
QWidget* MakeSelectedIconPanel(const QImage& icon, QWidget* parent);

// "Text|*.a;*.b|Other|*.c||" as Qt name filters: "Text (*.a *.b)", "Other (*.c)". A pattern
// list in the text is replaced by the real one, and "*.*" becomes "*" so that names without
// a dot match too.
QStringList QtNameFilters(const QString& filter);

}  // namespace glyph
