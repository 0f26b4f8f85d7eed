// One icon: the raw bytes of an icon image resource, the display icon made from them and
// where the icon came from.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/list_point.h"
#include "platform/icon_image.h"

namespace glyph {

class CIconEntry {
  public:
    CIconEntry() = default;
    // A block of n bytes and the given icon; always followed by CopyImage.
    CIconEntry(std::uint32_t n, platform::Icon h);
    // Takes the reader's block; the icon is made from the same bytes when first asked for.
    CIconEntry(std::unique_ptr<std::uint8_t[]> bits, std::uint32_t size, std::string file,
               int index);
    virtual ~CIconEntry();

    CIconEntry(const CIconEntry&) = delete;
    CIconEntry& operator=(const CIconEntry&) = delete;

    // Copies the source's bytes into this record's block (of the same size) and clears the
    // origin. m_nSize and the icon stay as they are.
    void CopyImage(const CIconEntry& source);
    // The copy for the other pane: its own bytes, its own icon, no origin.
    std::unique_ptr<CIconEntry> MakeCopy() const;
    bool IsSameImage(const CIconEntry& other) const;

    std::span<const std::uint8_t> Bits() const { return {m_pBits.get(), m_pBits ? m_nSize : 0}; }
    // The display icon, decoded from the bytes on the first call and kept: records of a
    // load hold only bytes until something shows them. Null when the bytes do not decode.
    const platform::Icon& GetIcon() const;
    bool IsIconMade() const { return m_bIconMade; }
    // Whether the picture may be decoded at all: the load that made the record decides it
    // once, in list order, from what the file's pictures may cost (PictureBytes against its
    // picture budget), so what is shown never depends on what was painted first. Copies
    // keep their source's answer; records made otherwise may.
    bool MayDecode() const { return m_bMayDecode; }
    void SetMayDecode(bool may) { m_bMayDecode = may; }

    std::uint32_t m_nSize = 0;
    std::unique_ptr<std::uint8_t[]> m_pBits;
    ListPoint m_ptListPos;
    std::string m_strFile;
    int m_nIndex = -1;

  private:
    mutable platform::Icon m_hIcon;
    mutable bool m_bIconMade = false;
    bool m_bMayDecode = true;
};

// The image a record holds without bytes past its own end, such as the padding of the
// library block it was read from: what a library holds of it, so that a library saved again
// unchanged stays the same. Empty for no record.
inline std::span<const std::uint8_t> ImageBitsOf(const CIconEntry* record) {
    if (!record) return {};
    const auto bits = record->Bits();
    return bits.first(static_cast<std::size_t>(platform::ImageBytes(bits)));
}

// The bytes an image's picture takes once decoded (4 per pixel, from its header); 0 when the
// header gives no size, and nothing will be decoded.
std::uint64_t PictureBytes(std::span<const std::uint8_t> bits);

}  // namespace glyph
