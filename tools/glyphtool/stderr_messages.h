// Shows Glyphary's numbered messages as lines on standard error and counts them, so that
// a command can tell whether any file failed. Each command owns one for its run.
#pragma once

#include <cstdio>
#include <string>

#include "core/messages.h"

namespace glyphtool {

class StderrMessages : public glyph::MessageSink {
  public:
    StderrMessages() = default;
    StderrMessages(const StderrMessages&) = delete;
    StderrMessages& operator=(const StderrMessages&) = delete;

    void show(int, const std::string& text) override {
        std::fprintf(stderr, "glyphtool: %s\n", text.c_str());
        ++m_count;
    }
    int count() const { return m_count; }

  private:
    int m_count = 0;
};

}  // namespace glyphtool
