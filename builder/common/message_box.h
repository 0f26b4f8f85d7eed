// Glyphary's message boxes. Every box shows its text as plain text: a file name may hold
// '<', '&' or line breaks of its own and must appear exactly as it is, never as markup.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/messages.h"

namespace glyph {

// A modal box with the given icon, title, text and buttons; the button pressed, or
// QMessageBox::Cancel when the box was closed.
QMessageBox::StandardButton ShowMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                           const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons);

// The numbered messages: a modal box titled "Glyphary" with the exclamation icon and OK,
// owned by the main window.
class MessageBoxSink : public MessageSink {
  public:
    void setOwner(QWidget* owner) { m_owner = owner; }
    // Runs before each box opens: a running operation's progress is drawn whole under it.
    void setBeforeShow(std::function<void()> beforeShow) { m_beforeShow = std::move(beforeShow); }
    void show(int id, const std::string& text) override;

  private:
    QPointer<QWidget> m_owner;
    std::function<void()> m_beforeShow;
};

}  // namespace glyph
