// One pane of Glyphary: the pane's icon records in list order, shown as numbered 32 x 32
// pictures in an icon list under a header that names the pane's file. The pane fills and
// empties itself, writes itself as an icon library and runs the progress of every long
// operation through the frame's progress bar and stop button.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "builder/panes/progress_display.h"
#include "core/icon_pane.h"

namespace glyph {

class CIclDoc;
class CIconListCtrl;
class CIconListModel;
class CPaneHeader;

class CIclView : public QWidget, public IconPane {
    Q_OBJECT
  public:
    static constexpr int kHeaderHeight = 20;

    explicit CIclView(CIclDoc* doc, QWidget* parent = nullptr);
    ~CIclView() override;

    CIclDoc* GetDocument() const { return m_pDocument; }
    // Pane 1 is the document's first view; any other view is pane 2.
    bool IsPane1() const;

    // Titles the header from the document's names; the first time only, pane 1 then loads
    // the file named on the command line once the window is on screen.
    void OnInitialUpdate();

    // Reads one file through the loader and lists the icons it appended.
    void AddIconsFromFile(const QString& path, bool isBitmap);
    void SetPaneTitle(QString text);
    QString GetPaneTitle() const;  // at most 259 characters

    // The selection walk: the first selected record, then each later one; null at the end.
    CIconEntry* GetFirstSelected();
    CIconEntry* GetNextSelected();

    int GetItemCount() const;
    int GetSelectedCount() const;
    bool HasSelection() const;

    int LoadIcons(const QString& path, bool isBitmap);
    bool WriteIconLibrary(const QString& path);

    // The progress protocol. More than 5 steps show the bar and the stop button and end
    // with the completion sound when "Sound on" is set.
    void StartProgress(int steps) override;
    void StepProgress() override;
    void EndProgress() override;
    void BeginLoadProgress(int steps);
    void EndLoadProgress();
    // Lets every waiting event run once; never waits.
    static void PumpMessages();
    // The long-operation flag, shared by both panes.
    static bool IsLongOperation() { return s_bLongOperation; }

    IconRecords& records() override { return m_records; }
    bool cancelRequested() const override { return m_bCancel; }
    void RemoveAllIcons() override;

    void SetProgressDisplay(const ProgressDisplay& display) { m_progress = display; }
    CIconListCtrl& List() const { return *m_list; }
    CPaneHeader& Header() const { return *m_header; }
    CIconListModel& Items() const { return *m_model; }

    // Record i is item i and shows the record's picture.
    IconRecords m_records;
    bool m_bFirstUpdate = true;
    bool m_bCancel = false;
    int m_nTimerId = 0;
    int m_nSelCursor = -1;

  signals:
    // The items or the selection changed.
    void contentsChanged();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void PlaceChildren(int cx, int cy);
    void LoadFileNamedAtStart(const QString& path);

    CIclDoc* m_pDocument;
    CIconListCtrl* m_list;
    CPaneHeader* m_header;
    CIconListModel* m_model;
    ProgressDisplay m_progress;

    static bool s_bLongOperation;
};

}  // namespace glyph
