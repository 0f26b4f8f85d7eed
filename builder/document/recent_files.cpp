/*
 * Keeps each pane's recent files in step in three places: the settings, the entries remembered in
 * m_shown and the pane's menu. AttachMenus stores the menus and the action lookup, then fills both
 * lists from the settings. Add reads the settings afresh, works out the new order in memory,
 * rebuilds the menu and writes the changed values together. Show and ClearMenu are the shared
 * steps that change m_shown and the menu.
 */
#include "recent_files.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

#include "builder/common/settings_store.h"

namespace glyph {
namespace {

// Longer paths are cut in the middle in the menu, keeping the start and the file's name.
constexpr int kMenuPathLength = 100;

}  // namespace

bool CRecentFiles::SamePath(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

QString CRecentFiles::MenuText(int k, const QString& path) {
    QString shown = QDir::toNativeSeparators(path);
    if (shown.size() > kMenuPathLength) {
        // Counts the separator before the name. For 150 characters ending in a 20-character name,
        // name is 21, tail 50 and head 47, which with the dots makes 100. A very long name is
        // itself cut: tail stops at 94, leaving 3 for the head.
        const qsizetype name = shown.size() - shown.lastIndexOf(QDir::separator());
        const qsizetype tail = std::min<qsizetype>(kMenuPathLength - 6,
                                                   std::max<qsizetype>(name, kMenuPathLength / 2));
        const qsizetype head = kMenuPathLength - 3 - tail;
        shown = shown.left(head) + QLatin1String("...") + shown.right(tail);
    }
    // A single & would mark a shortcut key. Doubling comes after the cut, so the cut cannot split
    // a pair.
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 ").arg(k) + shown;
}

void CRecentFiles::AttachMenus(PaneArray<QMenu*> menus, ActionOf actionOf) {
    m_menus = menus;
    m_actionOf = std::move(actionOf);
    for (Pane pane : kPanes) {
        ClearMenu(pane);
        for (int k = 1; k <= kEntries; ++k) {
            const QString path = m_settings.ReadString(RecentFile(pane, k));
            if (!path.isEmpty()) Show(pane, k, path);
        }
    }
}

void CRecentFiles::Add(Pane pane, const QString& path) { Add(pane, QStringList{path}); }

void CRecentFiles::Add(Pane pane, const QStringList& paths) {
    std::array<QString, kEntries> entries;
    for (int k = 1; k <= kEntries; ++k) entries[k - 1] = m_settings.ReadString(RecentFile(pane, k));
    // The list as each path leaves it; the settings are written once, at the end: a file
    // store is rewritten whole at every write.
    std::array<bool, kEntries> written{};
    bool added = false;
    for (const QString& path : paths) {
        if (path.isEmpty()) continue;
        added = true;
        // Each path goes in front of the result of the one before, so the last path given ends on
        // top. With A, B, C, D stored, adding C gives C, A, B, D, and adding E to that drops D.
        QStringList list{path};
        for (const QString& stored : entries)
            if (!stored.isEmpty() && !SamePath(stored, path)) list << stored;
        for (int k = 0; k < kEntries; ++k) {
            // Only a list with gaps or repeats empties an entry: nothing may stay behind the end.
            const QString entry = list.value(k);
            // With A, nothing, C, D stored, adding A gives A, C, D; the old D in the fourth place
            // must then be overwritten with an empty value.
            if (entry.isEmpty() && entries[k].isEmpty()) continue;
            entries[k] = entry;
            written[k] = true;
        }
    }
    if (!added) return;
    ClearMenu(pane);
    std::vector<std::pair<Setting, QVariant>> values;
    for (int k = 1; k <= kEntries; ++k) {
        if (!entries[k - 1].isEmpty()) Show(pane, k, entries[k - 1]);
        if (written[k - 1]) values.emplace_back(RecentFile(pane, k), entries[k - 1]);
    }
    m_settings.WriteAll(values);
}

QString CRecentFiles::Entry(Pane pane, int k) const {
    if (k < 1 || k > kEntries) return {};
    return m_shown[pane][k - 1];
}

void CRecentFiles::Show(Pane pane, int k, const QString& path) {
    // Remembered before the menu check, so Entry answers even when there is no menu or action.
    m_shown[pane][k - 1] = path;
    QMenu* menu = m_menus[pane];
    QAction* action = m_actionOf ? m_actionOf(pane, k) : nullptr;
    if (!menu || !action) return;
    // Made with the first entry shown, so a list that has had none adds no separator. Later calls
    // reuse it.
    if (!m_separators[pane]) m_separators[pane] = menu->addSeparator();
    action->setText(MenuText(k, path));
    menu->addAction(action);
}

void CRecentFiles::ClearMenu(Pane pane) {
    m_shown[pane].fill(QString());
    QMenu* menu = m_menus[pane];
    if (!menu || !m_actionOf) return;
    // The actions are only taken out of the menu, not deleted, so Show can add them again.
    for (int k = 1; k <= kEntries; ++k)
        if (QAction* action = m_actionOf(pane, k)) menu->removeAction(action);
}

}  // namespace glyph
