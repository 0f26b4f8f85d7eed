// The one-line header over a pane's icons: a single, not clickable item across the whole
// pane that names the pane's file, in 10-point Arial. A name too long for the pane is
// shortened in the middle of its folders, so that the file name stays; the tool tip shows
// it whole.
#pragma once

#include <QFontMetrics>
#include <QHeaderView>
#include <QStandardItemModel>

namespace glyph {

class CPaneHeader : public QHeaderView {
    Q_OBJECT
  public:
    explicit CPaneHeader(QWidget* parent = nullptr);

    void SetText(const QString& text);
    // The whole text, however it is shown.
    QString Text() const { return m_text; }
    // The text as it is shown at the header's present width.
    QString ShownText() const;
    // The tool tip: the whole text as plain text in the window's font.
    QString ToolTipText() const;

    // text shortened to fit width: "…" in place of the middle of its folders, keeping what
    // comes before the first separator and the file name after the last. Where the file
    // name does not fit either, only the path is cut: the label before it stays whole.
    static QString ElidePath(const QString& text, const QFontMetrics& metrics, int width);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    void UpdateShownText();

    QStandardItemModel m_item;
    QString m_text;
};

}  // namespace glyph
