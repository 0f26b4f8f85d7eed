/*
 * Keeps an icon's raw bytes and turns them into a display icon only on demand. GetIcon does that
 * work at most once per record and remembers even a null result. MakeCopy gives the copy its own
 * block, which CopyImage fills.
 */
#include "icon_entry.h"

#include <algorithm>
#include <cstring>

namespace glyph {

// m_bIconMade tests the member, as h is already moved from; this relies on m_hIcon being declared
// first.
CIconEntry::CIconEntry(std::uint32_t n, platform::Icon h)
    : m_nSize(n),
      m_pBits(std::make_unique<std::uint8_t[]>(n)),
      m_hIcon(std::move(h)),
      m_bIconMade(!m_hIcon.isNull()) {}

CIconEntry::CIconEntry(std::unique_ptr<std::uint8_t[]> bits, std::uint32_t size, std::string file,
                       int index)
    : m_nSize(size), m_pBits(std::move(bits)), m_strFile(std::move(file)), m_nIndex(index) {}

const platform::Icon& CIconEntry::GetIcon() const {
    if (!m_bIconMade) {
        if (MayDecode())
            m_hIcon = platform::CreateIconFromResource(Bits(), true, platform::kIconFormatVersion);
        // Set even when decoding was refused or failed, so a later SetMayDecode(true) changes
        // nothing here.
        m_bIconMade = true;
    }
    return m_hIcon;
}

std::uint64_t PictureBytes(std::span<const std::uint8_t> bits) {
    const auto info = platform::ReadIconImageInfo(bits);
    if (!info) return 0;
    const std::uint64_t w = info->width > 0 ? static_cast<std::uint64_t>(info->width) : 0;
    const std::uint64_t h = info->height > 0 ? static_cast<std::uint64_t>(info->height) : 0;
    // A side of 0 or less makes this 0; 32 by 32 gives 4096.
    return 4 * w * h;
}

CIconEntry::~CIconEntry() = default;

void CIconEntry::CopyImage(const CIconEntry& source) {
    // The block was sized from the source; never copy more than both hold.
    const std::uint32_t n = std::min(m_nSize, source.m_nSize);
    if (n > 0 && m_pBits && source.m_pBits) std::memcpy(m_pBits.get(), source.m_pBits.get(), n);
    m_strFile.clear();
    m_nIndex = -1;
}

std::unique_ptr<CIconEntry> CIconEntry::MakeCopy() const {
    // An icon not made yet is made by the copy when it is first shown.
    auto copy = std::make_unique<CIconEntry>(m_nSize, m_hIcon);
    copy->CopyImage(*this);
    // The constructor left this true, so a refusal must be carried over.
    copy->m_bMayDecode = m_bMayDecode;
    return copy;
}

bool CIconEntry::IsSameImage(const CIconEntry& other) const {
    if (m_nSize != other.m_nSize) return false;
    const auto a = Bits();
    const auto b = other.Bits();
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace glyph
