// The two panes' recent-file lists: four files each, the most recent first, kept in the
// settings ("MRU File List 1" and "2") and shown at the end of the pane's File submenu after
// a separator. The settings are the store; the entries shown are remembered with their full
// paths, so that choosing one opens exactly the file it names whatever the menu shows.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "builder/common/pane.h"

class QAction;
class QMenu;

namespace glyph {

class SettingsStore;

class CRecentFiles {
  public:
    static constexpr int kEntries = 4;

    // The command of entry k (1 to 4) of a pane; null before the menus exist.
    using ActionOf = std::function<QAction*(Pane pane, int k)>;

    // The lists are kept in settings.
    explicit CRecentFiles(SettingsStore& settings) : m_settings(settings) {}

    // The panes' submenus and the entries' commands; fills both from the settings. An entry
    // keeps the number of its value even when an earlier value is missing.
    void AttachMenus(PaneArray<QMenu*> menus, ActionOf actionOf);

    // The path goes on top of the pane's list; an equal stored path is
    // removed, a fifth entry drops off.
    void Add(Pane pane, const QString& path);
    // Each path in turn, as Add does, with one write of the settings for all of them.
    void Add(Pane pane, const QStringList& paths);

    // The full path of the entry shown as k (1 to 4); empty when none.
    QString Entry(Pane pane, int k) const;

    // Whether two paths name the same entry: as the file system compares names.
    static bool SamePath(const QString& a, const QString& b);
    // The text of entry k's menu item: "&k " and the path, cut in the middle when long.
    static QString MenuText(int k, const QString& path);

  private:
    void Show(Pane pane, int k, const QString& path);
    void ClearMenu(Pane pane);

    PaneArray<QMenu*> m_menus{};
    PaneArray<QAction*> m_separators{};
    PaneArray<std::array<QString, kEntries>> m_shown;
    ActionOf m_actionOf;
    SettingsStore& m_settings;
};

}  // namespace glyph
