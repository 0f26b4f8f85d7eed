// A message sink that records (id, text) instead of showing a box; a test hands it to the
// code under test.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/messages.h"

namespace glyph::test {

class RecordingMessages : public MessageSink {
  public:
    void show(int id, const std::string& text) override { entries.emplace_back(id, text); }

    std::vector<int> ids() const {
        std::vector<int> out;
        for (const auto& e : entries) out.push_back(e.first);
        return out;
    }
    void clear() { entries.clear(); }

    std::vector<std::pair<int, std::string>> entries;
};

}  // namespace glyph::test
