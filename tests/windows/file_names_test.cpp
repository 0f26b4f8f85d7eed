// The Windows file roads with Windows' own calls beside them: UTF-8 names reach the wide API
// unchanged, and a save replaces the file it names and leaves nothing else behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/export_writers.h"
#include "core/icon_readers.h"
#include "platform/input_file.h"
#include "platform/safe_save.h"
#include "support/dib_builder.h"
#include "support/recording_messages.h"

namespace glyph {
namespace {

// Returns an empty string for empty input and for malformed UTF-8, because MB_ERR_INVALID_CHARS
// makes the sizing call return 0 instead of substituting characters.
std::wstring Wide(const std::string& utf8) {
    // The first call has no output buffer and only counts UTF-16 units. Passing the length
    // explicitly keeps a terminating null out of the count, so w ends up exactly as long as the
    // name.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        w.data(), n);
    return w;
}

std::string Utf8(const std::wstring& w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

// A fresh folder of this process under the user's temporary folder, removed afterwards.
class WindowsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        // GetTempPathW returns a path ending in a backslash, so none is added here. The process id
        // keeps test programs running at the same time apart.
        m_dir = std::wstring(temp) + L"glyph-names-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(m_dir.c_str(), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS);
    }
    void TearDown() override {
        // RemoveDirectoryW only removes an empty folder, so the files go first. entries() has
        // closed its search handle by the time it returns the list.
        for (const std::wstring& name : entries()) DeleteFileW((m_dir + L"\\" + name).c_str());
        RemoveDirectoryW(m_dir.c_str());
    }

    std::vector<std::wstring> entries() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        // The search already delivers its first match here, hence the do-while below. Hidden files
        // are listed too, so a leftover temporary file would show up in the counts.
        const HANDLE h = FindFirstFileW((m_dir + L"\\*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") names.push_back(name);
        } while (FindNextFileW(h, &found));
        FindClose(h);
        return names;
    }

    std::wstring m_dir;
    test::RecordingMessages m_messages;
};

TEST_F(WindowsFiles, NamesBeyondTheCodePageAreWrittenAndReadUnderTheirOwnName) {
    const std::vector<std::uint8_t> image = test::BuildDib(test::FilledDib(32, 32, 4, 0x21, 0x0F));
    const char* names[] = {
        "plain.ico", "sp ace.ico",
        "\xC3\xA9\xE2\x82\xAC.ico",                       // é€: beyond many code pages
        "\xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC.ico",  // a surrogate pair, CJK
    };
    for (const char* name : names) {
        const std::string path = Utf8(m_dir) + "\\" + name;
        ASSERT_TRUE(WriteIconFile(m_messages, path, image)) << name;
        // Windows finds it under the wide form of the UTF-8 name, not under a code page's.
        const DWORD attributes = GetFileAttributesW((m_dir + L"\\" + Wide(name)).c_str());
        EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << name;
        const auto block = ReadIconFile(m_messages, path);
        ASSERT_TRUE(block.has_value()) << name;
        EXPECT_EQ(std::vector<std::uint8_t>(block->bits.get(), block->bits.get() + block->size),
                  image)
            << name;
    }
    // One file per name: two names merged into one, or a stray temporary file, would change the
    // count.
    EXPECT_EQ(entries().size(), std::size(names));
}

TEST_F(WindowsFiles, ASaveReplacesTheFileAndLeavesNoTemporaryFile) {
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the b and e of "ber" would become part of \xBC.
    const std::string path = Utf8(m_dir) +
                             "\\\xC3\xBC"
                             "ber.icl";
    // The second content is shorter, so overwriting in place without truncating would leave 400
    // old bytes and fail the comparison.
    const std::vector<std::uint8_t> before(700, 0x11), after(300, 0x22);
    for (const auto* bytes : {&before, &after}) {
        platform::SafeSave save(path);
        ASSERT_TRUE(save.open());
        ASSERT_TRUE(save.write(*bytes));
        ASSERT_TRUE(save.commit());
    }
    platform::Bytes read;
    ASSERT_TRUE(platform::ReadWholeFile(path, read));
    EXPECT_EQ(read, after);
    EXPECT_EQ(entries(), std::vector<std::wstring>{L"\u00FCber.icl"});

    // A cancelled save keeps the previous file as it was.
    {
        // No commit: leaving the block destroys the save, and the checks must come after that.
        platform::SafeSave save(path);
        ASSERT_TRUE(save.open());
        ASSERT_TRUE(save.write(before));
    }
    ASSERT_TRUE(platform::ReadWholeFile(path, read));
    EXPECT_EQ(read, after);
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(WindowsFiles, AFileHeldOpenWithoutSharingIsReportedNotReadAsEmpty) {
    const std::string path = Utf8(m_dir) + "\\held.ico";
    ASSERT_TRUE(WriteIconFile(m_messages, path, test::BuildDib(test::FilledDib(32, 32, 4))));
    // Share mode 0 makes every other attempt to open the file fail until this handle is closed.
    const HANDLE held = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    platform::Bytes read;
    // EXPECT rather than ASSERT from here on: a failed ASSERT would return before CloseHandle, and
    // the open handle would keep TearDown from deleting the file.
    EXPECT_FALSE(platform::ReadWholeFile(path, read));
    EXPECT_FALSE(ReadIconFile(m_messages, path).has_value());
    CloseHandle(held);
    // The same read now succeeds, which shows that the held handle caused the failures above.
    EXPECT_TRUE(ReadIconFile(m_messages, path).has_value());
}

}  // namespace
}  // namespace glyph
