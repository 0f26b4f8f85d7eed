// The case-insensitive order of strings: in the C locale the order Qt's collator gives
// there, for every code point and for names that mix case, digits and punctuation.
#include "platform/collation.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QString>
#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

namespace {

class CollateLocale {
  public:
    explicit CollateLocale(const char* name) : m_previous(std::setlocale(LC_COLLATE, nullptr)) {
        m_ok = std::setlocale(LC_COLLATE, name) != nullptr;
    }
    ~CollateLocale() { std::setlocale(LC_COLLATE, m_previous.c_str()); }
    bool ok() const { return m_ok; }

  private:
    std::string m_previous;
    bool m_ok = false;
};

int Sign(int v) { return (v > 0) - (v < 0); }

int Compare(const std::string& a, const std::string& b) {
    return Sign(platform::CollationKey(a).compare(platform::CollationKey(b)));
}

QCollator CaseInsensitiveC() {
    QCollator collator{QLocale::c()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Sorted by our keys, each neighbour must compare as Qt compares it: then the whole order
// agrees, both being total preorders.
TEST(Collation, EveryCodePointInTheCLocaleAsQtOrdersIt) {
    CollateLocale c("C");
    ASSERT_TRUE(c.ok());
    struct Point {
        std::string key;
        QString text;
    };
    std::vector<Point> points;
    // Above U+1FFFF no letter has a case.
    for (char32_t cp = 1; cp <= 0x1FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const QString text = QString::fromUcs4(&cp, 1);
        points.push_back({platform::CollationKey(text.toStdString()), text});
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.key < b.key; });
    const QCollator collator = CaseInsensitiveC();
    int disagreements = 0;
    for (std::size_t i = 1; i < points.size() && disagreements < 20; ++i) {
        const int ours = Sign(points[i - 1].key.compare(points[i].key));
        const int qt = Sign(collator.compare(points[i - 1].text, points[i].text));
        if (ours != qt) {
            ++disagreements;
            ADD_FAILURE() << std::hex << "U+" << points[i - 1].text.toUcs4()[0] << " vs U+"
                          << points[i].text.toUcs4()[0] << ": ours " << ours << ", Qt " << qt;
        }
    }
}

TEST(Collation, NamesInTheCLocale) {
    CollateLocale c("C");
    ASSERT_TRUE(c.ok());
    const std::vector<std::string> names = {
        "",
        "A.ico",
        "a.ico",
        "a.ICO",
        "b.ico",
        "B.ico",
        "_x.ico",
        "[x].ico",
        "Zebra.dll",
        "zebra",
        "10.ico",
        "9.ico",
        "a b.ico",
        "a-b.ico",
        "ab.ico",
        "Äpfel",
        "äpfel",
        "éclair",
        "Éclair",
        "\xF0\x9F\x98\x80.ico",
        "\xEF\xBC\xA1.ico",
        "ΣΊΣΥΦΟΣ",
        "σίσυφος",
        "/dir/A.ico",
        "/dir/a.ico",
        "/Dir/b",
        "\\\\x\\y",
        "x\"y",
        "\xFF\xFE",
        "\xC3",
        "ǅ",
        "ǆ",
        "Ǆ",
    };
    const QCollator collator = CaseInsensitiveC();
    for (const std::string& a : names)
        for (const std::string& b : names)
            EXPECT_EQ(Compare(a, b),
                      Sign(collator.compare(QString::fromStdString(a), QString::fromStdString(b))))
                << a << " | " << b;
}

// Where another locale is installed: case is still no matter, letters still in order.
TEST(Collation, ALocaleOtherThanCStillIgnoresCase) {
    CollateLocale other("en_US.UTF-8");
    if (!other.ok()) GTEST_SKIP() << "en_US.UTF-8 is not installed";
    EXPECT_EQ(Compare("a.ico", "A.ICO"), 0);
    EXPECT_EQ(Compare("a.ico", "B.ico"), -1);
    EXPECT_EQ(Compare("B.ico", "c.ico"), -1);
    EXPECT_EQ(Compare("Äpfel", "äpfel"), 0);
}

}  // namespace
