// What one file may make the program read, copy and keep: a fixed allowance plus a small
// multiple of the file's size. Many icon groups may name one large image or one large
// group; past the budget a file's reading ends as a failing group's does.
#pragma once

#include <cstdint>
#include <limits>

namespace glyph {

class ReadBudget {
  public:
    static constexpr std::uint64_t kAllowance = 64ull << 20;

    ReadBudget() = default;
    explicit ReadBudget(std::uint64_t fileSize)
        : m_limit(fileSize > (kUnlimited - kAllowance) / 2 ? kUnlimited
                                                           : 2 * fileSize + kAllowance) {}

    // A budget of exactly limit units.
    static ReadBudget withLimit(std::uint64_t limit) {
        ReadBudget b;
        b.m_limit = limit;
        return b;
    }
    // What the pictures of one file may take once decoded: a fixed allowance plus 16 times
    // the file's size (a 32x32 picture of 16 colours is 4 KiB made from 766 bytes, a 256x256
    // PNG picture 256 KiB from some 20 KB).
    static ReadBudget forPictures(std::uint64_t fileSize) {
        constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
        return withLimit(fileSize > (kMax - kAllowance) / 16 ? kMax : 16 * fileSize + kAllowance);
    }

    // Counts n units against the budget; false (counting nothing) when they do not fit.
    bool take(std::uint64_t n) {
        if (n > m_limit || m_used > m_limit - n) {
            m_exhausted = true;
            return false;
        }
        m_used += n;
        return true;
    }
    bool exhausted() const { return m_exhausted; }
    std::uint64_t used() const { return m_used; }

  private:
    static constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t m_used = 0;
    std::uint64_t m_limit = kUnlimited;
    bool m_exhausted = false;
};

}  // namespace glyph
