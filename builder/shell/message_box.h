// Shows the numbered messages as the program always has: a modal box titled "Glyphary"
// with the exclamation icon and OK, owned by the main window.
#pragma once

#include <QPointer>
#include <QWidget>

#include "core/messages.h"

namespace glyph {

class MessageBoxSink : public MessageSink {
  public:
    void setOwner(QWidget* owner) { m_owner = owner; }
    void show(int id, const QString& text) override;

  private:
    QPointer<QWidget> m_owner;
};

}  // namespace glyph
