/*
 * Lists the files of one directory that match a mask and reports a choice through Click. Changing
 * the directory or the mask refills the list and leaves nothing chosen. While m_bFilling is set,
 * row changes made by the code itself are not reported as choices.
 */
#include "extractor/file_list_box.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>

namespace skimlet {

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("FileListBox1"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_bFilling && row >= 0) emit Click();
    });
    // A click on the file already chosen reads it again.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // With row 2 current, a click on row 5 has already signalled through currentRowChanged; 5
        // differs from the stored 2, so it is not reported twice.
        if (!m_bFilling && row(item) == m_nRowAtPress) emit Click();
    });
}

void TFileListBox::mousePressEvent(QMouseEvent* event) {
    // Must be read before the base class handles the press, which moves the current row.
    m_nRowAtPress = currentRow();
    QListWidget::mousePressEvent(event);
}

void TFileListBox::SetDirectory(const QString& dir) {
    if (dir == m_strDirectory) return;
    m_strDirectory = dir;
    Fill();
}

void TFileListBox::SetMask(const QString& mask) {
    if (mask == m_strMask) return;
    m_strMask = mask;
    Fill();
}

void TFileListBox::Refresh() {
    // The name is copied because Fill deletes the items. The row is then restored under
    // m_bFilling, so no Click follows.
    const QString chosen = currentItem() ? currentItem()->text() : QString();
    Fill();
    const QList<QListWidgetItem*> found = findItems(chosen, Qt::MatchExactly);
    if (!chosen.isEmpty() && !found.isEmpty()) {
        m_bFilling = true;
        setCurrentItem(found.front());
        m_bFilling = false;
    }
}

void TFileListBox::Fill() {
    m_bFilling = true;
    clear();
    if (!m_strDirectory.isEmpty()) {
        QDir dir(m_strDirectory);
        // Without QDir::CaseSensitive the name filters ignore case on every platform.
        dir.setNameFilters(m_strMask.split(u';', Qt::SkipEmptyParts));
        dir.setFilter(QDir::Files);
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        addItems(dir.entryList());
    }
    setCurrentRow(-1);
    m_bFilling = false;
}

QString TFileListBox::FileName() const {
    const QListWidgetItem* item = currentItem();
    if (!item || m_strDirectory.isEmpty()) return {};
    QString path = m_strDirectory;
    // A root such as "/" already ends in a slash.
    if (!path.endsWith(u'/')) path += u'/';
    return path + item->text();
}

bool TFileListBox::ChooseFile(const QString& name) {
    const QList<QListWidgetItem*> found = findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    // Choosing the current item again changes no row, so Click has to be emitted by hand.
    if (currentItem() == found.front()) {
        emit Click();
    } else {
        setCurrentItem(found.front());
    }
    return true;
}

}  // namespace skimlet
