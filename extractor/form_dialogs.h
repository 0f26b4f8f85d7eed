// The dialogs the form runs, behind one seam so tests can answer them.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace skimlet {

struct SaveRequest {
    QString title;
    QStringList filters;    // "Icons (*.ico)", ...; the first is selected
    QString defaultSuffix;  // added to a name typed without one
    QString startPath;      // a directory, or the file name chosen last time
};

class TFormDialogs {
  public:
    virtual ~TFormDialogs() = default;
    // The chosen file, empty when cancelled. An existing file is only chosen after the
    // user agreed to replace it.
    virtual QString SaveFileName(QWidget* parent, const SaveRequest& request);
    // Solid colours only; nullopt when cancelled.
    virtual std::optional<QColor> ChooseColour(QWidget* parent, const QColor& initial);
    virtual void Message(QWidget* parent, const QString& text);
};

}  // namespace skimlet
