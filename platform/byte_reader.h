// Bounds-checked little-endian access to a byte buffer. Every read of file bytes goes
// through here: a read outside the buffer is an ordinary "no", never undefined behaviour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

class ByteReader {
  public:
    ByteReader() = default;
    explicit ByteReader(std::span<const std::uint8_t> data) : m_data(data) {}
    ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data, size) {}

    std::size_t size() const { return m_data.size(); }
    std::span<const std::uint8_t> bytes() const { return m_data; }

    // True when [offset, offset + length) lies inside the buffer; safe against overflow.
    bool has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= m_data.size() && length <= m_data.size() - offset;
    }

    std::optional<std::uint8_t> u8(std::uint64_t offset) const {
        if (!has(offset, 1)) return std::nullopt;
        return m_data[offset];
    }
    std::optional<std::uint16_t> u16(std::uint64_t offset) const {
        if (!has(offset, 2)) return std::nullopt;
        return static_cast<std::uint16_t>(m_data[offset] | (m_data[offset + 1] << 8));
    }
    std::optional<std::uint32_t> u32(std::uint64_t offset) const {
        if (!has(offset, 4)) return std::nullopt;
        return static_cast<std::uint32_t>(m_data[offset]) |
               (static_cast<std::uint32_t>(m_data[offset + 1]) << 8) |
               (static_cast<std::uint32_t>(m_data[offset + 2]) << 16) |
               (static_cast<std::uint32_t>(m_data[offset + 3]) << 24);
    }
    std::optional<std::int32_t> i32(std::uint64_t offset) const {
        auto v = u32(offset);
        if (!v) return std::nullopt;
        return static_cast<std::int32_t>(*v);
    }
    std::optional<std::uint64_t> u64(std::uint64_t offset) const {
        auto lo = u32(offset);
        auto hi = u32(offset + 4);
        if (!lo || !hi) return std::nullopt;
        return *lo | (static_cast<std::uint64_t>(*hi) << 32);
    }

    // A sub-range, or nullopt when it does not lie inside the buffer.
    std::optional<ByteReader> sub(std::uint64_t offset, std::uint64_t length) const {
        if (!has(offset, length)) return std::nullopt;
        return ByteReader(m_data.subspan(offset, length));
    }
    // Everything from offset to the end (empty at the end), or nullopt past it.
    std::optional<ByteReader> from(std::uint64_t offset) const {
        if (offset > m_data.size()) return std::nullopt;
        return ByteReader(m_data.subspan(offset));
    }

  private:
    std::span<const std::uint8_t> m_data;
};

// Little-endian writes into a growing buffer, for the writers and test fixtures.
template <typename Buffer>
void PutU16(Buffer& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
template <typename Buffer>
void PutU32(Buffer& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
inline void SetU16(std::span<std::uint8_t> out, std::size_t offset, std::uint16_t v) {
    out[offset] = static_cast<std::uint8_t>(v & 0xFF);
    out[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void SetU32(std::span<std::uint8_t> out, std::size_t offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

// value rounded up to a whole number of units (file and section alignments, block sizes).
constexpr std::uint64_t RoundUp(std::uint64_t value, std::uint64_t unit) {
    return (value + unit - 1) / unit * unit;
}

}  // namespace platform
