// Sets the display's colour depth for a scope and restores the previous one.
#pragma once

#include "platform/display_depth.h"

namespace glyph::test {

class ScopedDisplayDepth {
  public:
    explicit ScopedDisplayDepth(int depth) : m_previous(platform::DisplayColourDepth()) {
        platform::SetDisplayColourDepth(depth);
    }
    ~ScopedDisplayDepth() { platform::SetDisplayColourDepth(m_previous); }
    ScopedDisplayDepth(const ScopedDisplayDepth&) = delete;
    ScopedDisplayDepth& operator=(const ScopedDisplayDepth&) = delete;

  private:
    int m_previous;
};

}  // namespace glyph::test
