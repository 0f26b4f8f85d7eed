// A test with a temporary folder of its own, removed after it, and a way to put files there.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <span>

#include "support/test_files.h"

namespace glyph::test {

class FileTest : public ::testing::Test {
  protected:
    // The path of a new file of the folder holding exactly bytes.
    QString write(const QString& name, std::span<const std::uint8_t> bytes) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    QTemporaryDir m_dir;
};

}  // namespace glyph::test
