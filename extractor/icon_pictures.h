// The icons of the chosen file, opened once and drawn from then on: the file is parsed when
// chosen, each icon decoded the first time it is shown and kept for a while, so scrolling a
// large library reads nothing again.
#pragma once

#include <QCache>
#include <QImage>
#include <QString>
#include <memory>

#include "platform/icon_source.h"

namespace skimlet {

// The picture of a display icon, or a null image for a null icon.
QImage IconPicture(const platform::Icon& icon);

class TIconPictures {
  public:
    // Opens the file and returns its icon count (0 when it holds none or cannot be read).
    int Open(const QString& path);
    void Close();
    int Count() const { return m_pSource ? m_pSource->count() : 0; }
    // The 32 x 32 picture of icon index, or a null image when there is none.
    QImage Picture(int index);

  private:
    std::unique_ptr<platform::IconSource> m_pSource;
    // Enough for many screens of the grid at 4 KB a picture.
    QCache<int, QImage> m_cache{1024};
};

}  // namespace skimlet
