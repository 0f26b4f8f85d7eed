// A one-line label that shows a file path shortened to its width: path elements give way to
// "..." on one side while the drive and the file name stay visible.
#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>
#include <functional>

namespace skimlet {

enum class TDirection {
    drFromLeft,   // elements next to the drive go first; "..." right after the drive
    drFromRight,  // elements next to the file name go first; "..." right before it
};

// The path split at every occurrence of the separator, in order (an empty separator keeps
// the path whole).
QStringList SplitPath(const QString& fileName, const QString& separator);

// The text shown for fileName in a width of `width` pixels, widths measured by textWidth.
QString ShortenPath(const QString& fileName, const QString& separator, TDirection direction,
                    int width, const std::function<int(const QString&)>& textWidth);

class TFileLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TFileLabel(QWidget* parent = nullptr);

    QString FileName() const { return m_strFileName; }
    void SetFileName(const QString& fileName);
    QString Separator() const { return m_strSeparator; }
    void SetSeparator(const QString& separator);
    TDirection Direction() const { return m_direction; }
    void SetDirection(TDirection direction);

    // The computed text; the control sets it, nobody else.
    QString Caption() const { return text(); }
    bool HasDrive() const { return m_bHasDrive; }
    const QStringList& Parts() const { return m_parts; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void RebuildParts();
    void Layout();

    QString m_strFileName;
    QString m_strSeparator = QStringLiteral("\\");
    TDirection m_direction = TDirection::drFromLeft;
    QStringList m_parts;
    bool m_bHasDrive = false;
};

}  // namespace skimlet
