// Shows Glyphary's numbered messages as lines on standard error and counts them, so that
// a command can tell whether any file failed.
#pragma once

#include <cstdio>
#include <string>

#include "core/messages.h"

namespace glyphtool {

class StderrMessages : public glyph::MessageSink {
  public:
    StderrMessages() { m_previous = glyph::SetMessageSink(this); }
    ~StderrMessages() override { glyph::SetMessageSink(m_previous); }
    StderrMessages(const StderrMessages&) = delete;
    StderrMessages& operator=(const StderrMessages&) = delete;

    void show(int, const std::string& text) override {
        std::fprintf(stderr, "glyphtool: %s\n", text.c_str());
        ++m_count;
    }
    int count() const { return m_count; }

  private:
    glyph::MessageSink* m_previous = nullptr;
    int m_count = 0;
};

}  // namespace glyphtool
