// A message sink that records (id, text) instead of showing a box; installed for the
// lifetime of the object.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/messages.h"

namespace glyph::test {

class RecordingMessages : public MessageSink {
  public:
    RecordingMessages() { m_previous = SetMessageSink(this); }
    ~RecordingMessages() override { SetMessageSink(m_previous); }
    void show(int id, const std::string& text) override { entries.emplace_back(id, text); }

    std::vector<int> ids() const {
        std::vector<int> out;
        for (const auto& e : entries) out.push_back(e.first);
        return out;
    }
    void clear() { entries.clear(); }

    std::vector<std::pair<int, std::string>> entries;

  private:
    MessageSink* m_previous = nullptr;
};

}  // namespace glyph::test
