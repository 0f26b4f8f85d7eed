// One pane of Glyphary: the pane's icon records in list order, shown as numbered 32 x 32
// pictures in an icon list under a header that names the pane's file. The pane fills and
// empties itself, writes itself as an icon library and runs the progress of every long
// operation through the frame's progress bar and stop button.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <span>
#include <vector>

#include "builder/common/pane.h"
#include "builder/panes/icon_list_model.h"
#include "builder/panes/pane_host.h"
#include "builder/panes/progress_run.h"
#include "core/icon_pane.h"

namespace glyph {

class CIconListCtrl;
class CPaneHeader;

class CIclView : public QWidget, public IconPane {
    Q_OBJECT
  public:
    static constexpr int kHeaderHeight = 20;

    // host: the document the pane belongs to; null for a pane on its own.
    CIclView(PaneHost* host, Pane pane, QWidget* parent = nullptr);
    ~CIclView() override;

    Pane GetPane() const { return m_pane; }

    // Titles the header from the document's names; the first time only, pane 1 then loads
    // the file named on the command line once the window is on screen.
    void OnInitialUpdate();
    // The header text of a pane whose file is name: "File 1: name" or "File 2: name".
    static QString HeaderText(Pane pane, const QString& name);

    // Reads one file through the loader and lists the icons it appended.
    void AddIconsFromFile(const QString& path, bool isBitmap);
    void SetPaneTitle(QString text);
    QString GetPaneTitle() const;  // at most 259 characters

    // The selection walk: the first selected record, then each later one; null at the end.
    CIconEntry* GetFirstSelected();
    CIconEntry* GetNextSelected();
    // The selected positions, ascending.
    std::vector<std::size_t> SelectedPositions() const;
    // Selects exactly the given positions (ascending).
    void SelectPositions(std::span<const std::size_t> positions);

    // The numbers under the icons shown afresh after their order changed.
    void RenumberIcons();
    // "N duplicates deleted" on the status bar, for 5 seconds.
    void ShowDuplicateCount(std::size_t count);
    // The pane a widget belongs to (its list, header or background), or null.
    static CIclView* PaneOf(QWidget* widget);
    // How long the duplicate count stays on the status bar.
    static constexpr int kMessageMilliseconds = 5000;

    int GetItemCount() const;
    int GetSelectedCount() const;
    bool HasSelection() const;

    int LoadIcons(const QString& path, bool isBitmap);
    bool WriteIconLibrary(const QString& path);

    // The progress protocol, run by the frame's progress run: more than 5 steps show the bar
    // and the stop button and end with the completion sound when "Sound on" is set.
    void StartProgress(int steps) override;
    void StepProgress() override;
    void EndProgress() override;
    void BeginLoadProgress(int steps);
    void EndLoadProgress();
    // What a long operation does, said on the status bar beside its progress bar.
    enum class Activity { None, Loading, Saving, Copying, Moving, Deleting, FindingDuplicates };
    // Names the operation that the next StartProgress begins; it holds until EndProgress.
    void SetActivity(Activity activity) { m_activity = activity; }
    // The status bar's text for it: "Loading icon 3 of 12…", "Saving…".
    QString ActivityText() const;
    // Lets every waiting event run once; never waits.
    void PumpMessages() { Progress().Pump(); }

    IconRecords& Records() override { return m_model->Records(); }
    bool CancelRequested() const override { return m_bCancel; }
    void RemoveAllIcons() override;

    // The frame's run, shared by both panes; null: the pane's own, with no widgets.
    void SetProgressRun(CProgressRun* run) { m_pProgress = run; }
    CProgressRun& Progress() const { return m_pProgress ? *m_pProgress : m_ownProgress; }
    CIconListCtrl& List() const { return *m_list; }
    CPaneHeader& Header() const { return *m_header; }
    CIconListModel& Items() const { return *m_model; }

  private:
    PaneHost* m_pDocument;
    Pane m_pane;
    CIconListModel* m_model;

  public:
    // Record i is item i; the records belong to the pane's contents (Items()), which alone
    // change them.
    IconRecords& m_records;
    bool m_bFirstUpdate = true;
    bool m_bCancel = false;
    int m_nTimerId = 0;
    int m_nSelCursor = -1;

  signals:
    // The items or the selection changed.
    void contentsChanged();
    // The pane's context menu is wanted at a point of the screen.
    void contextMenuWanted(const QPoint& globalPos);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    void PlaceChildren(int cx, int cy);
    void LoadFileNamedAtStart(const QString& path);
    void OnIconsDropped(QWidget* target, const QPoint& pictureCorner);
    void OnItemDoubleClicked(int row);

    CIconListCtrl* m_list;
    CPaneHeader* m_header;
    CProgressRun* m_pProgress = nullptr;
    mutable CProgressRun m_ownProgress;
    Activity m_activity = Activity::None;
    std::size_t m_nLoadBase = 0;  // records the pane held when the load began
    int m_nLoadTotal = 0;         // icons the load will read
    int m_nLoadShown = 0;         // the icon number on the status bar
    // The sorted selection the walk goes through; taken afresh when the selection changes.
    mutable std::vector<std::size_t> m_selWalk;
    mutable bool m_bSelWalkValid = false;
};

}  // namespace glyph
