#include <gtest/gtest.h>

#include "core/files/file_name.h"

using Quillmoor::checkFileName;

TEST(FileName, AcceptsOrdinaryNamesTrimmed) {
    const std::pair<const char*, const char*> cases[] = {
        {"Tank", "Tank"},   {"  Big tank v2 ", "Big tank v2"}, {"-", "-"}, {"Танк", "Танк"},
        {"a.b.c", "a.b.c"},
    };
    for (const auto& [typed, name] : cases) {
        auto check = checkFileName(typed);
        EXPECT_TRUE(check.ok()) << typed << ": " << check.error;
        EXPECT_EQ(check.name, name);
    }
    EXPECT_TRUE(checkFileName(std::string(100, 'x')).ok());
    EXPECT_TRUE(checkFileName(std::string(100, 'x').insert(0, "\xd0\x96")).ok() == false);
}

TEST(FileName, RefusesNamesThatCouldLeaveTheFolder) {
    const std::string cases[] = {
        "",
        "   ",
        "../secret",
        "..",
        "a/b",
        "a\\b",
        "/etc/passwd",
        std::string("nul\0byte", 8),
        "tab\there",
        "bell\x07",
        "\xc2\x85next line",
        "bad\xff utf8",
        "\xc0\xaf",  // an overlong '/'
        std::string(101, 'x'),
    };
    for (const std::string& typed : cases) {
        auto check = checkFileName(typed);
        EXPECT_FALSE(check.ok()) << typed;
        EXPECT_FALSE(check.error.empty());
        EXPECT_TRUE(check.name.empty());
    }
}
