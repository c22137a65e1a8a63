#include <gtest/gtest.h>

#include "core/files/file_name.h"

using Quillmoor::checkFileName;

namespace {

std::string repeat(std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

const std::string kRocket = "\xf0\x9f\x9a\x80";  // 4 bytes
const std::string kHan = "\xe6\xbc\xa2";         // 3 bytes
const std::string kZhe = "\xd0\x96";             // 2 bytes

}  // namespace

TEST(FileName, AcceptsOrdinaryNamesTrimmed) {
    const std::pair<std::string, std::string> cases[] = {
        {"Tank", "Tank"},
        {"  Big tank v2 ", "Big tank v2"},
        {"-", "-"},
        {"Танк", "Танк"},
        {"a.b.c", "a.b.c"},
        {".45 Colt", ".45 Colt"},
        {"Tank (old) #2 & co's [draft]", "Tank (old) #2 & co's [draft]"},
        {"\u00a0Tank\u3000\u2003", "Tank"},  // spaces of other scripts trimmed too
        {"Tank\u00a0II", "Tank\u00a0II"},
        {"Console", "Console"},  // only the device names themselves are kept by Windows
        {"COM10", "COM10"},
        {"LPT", "LPT"},
        {"nullify.bp", "nullify.bp"},
        {"\xf0\x9f\x9a\x80 Rocket", "\xf0\x9f\x9a\x80 Rocket"},
        {"\u2764\ufe0f", "\u2764\ufe0f"},  // with its emoji selector
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"\U0001F3F3\ufe0f\u200D\U0001F308", "\U0001F3F3\ufe0f\u200D\U0001F308"},   // rainbow flag
        {"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",  // England's
         "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F"},
        {"\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645",  // Persian, with its non-joiner
         "\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645"},
        {"坦克 Τανκ دبابة", "坦克 Τανκ دبابة"},
        {std::string(100, 'x'), std::string(100, 'x')},
        {repeat(kZhe, 100), repeat(kZhe, 100)},                    // 200 bytes
        {repeat(kHan, 83), repeat(kHan, 83)},                      // 249 bytes
        {repeat(kRocket, 62) + "ab", repeat(kRocket, 62) + "ab"},  // 250 bytes, + ".room" = 255
    };
    for (const auto& [typed, name] : cases) {
        auto check = checkFileName(typed);
        EXPECT_TRUE(check.ok()) << typed << ": " << check.error;
        EXPECT_EQ(check.name, name);
        EXPECT_LE(check.name.size() + Quillmoor::kMaxExtensionBytes, Quillmoor::kMaxFileNameBytes);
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

TEST(FileName, RefusesWhatBreaksOnOtherSystemsSayingWhy) {
    const std::string blank = "The name cannot be blank.";
    const std::string forbidden = "The name cannot contain / \\ : * ? \" < > or |.";
    const std::string invisible = "The name cannot contain invisible characters.";
    const std::string endsInDot = "The name cannot end with a dot.";
    const std::string tooLong = "The name is too long to be a file name; use fewer characters.";
    auto device = [](std::string name) {
        return "The name cannot be \"" + name + "\" or begin with \"" + name +
               ".\": Windows keeps it for a device.";
    };
    const std::pair<std::string, std::string> cases[] = {
        {"", blank},
        {" \t ", blank},
        {"\u00a0\u3000\u2007", blank},  // spaces of other scripts
        {"\u3164\u3164", blank},        // Hangul fillers
        {"\u2800", blank},              // the blank braille pattern
        {"\ufe0f", blank},              // a lone variation selector
        {"a:b", forbidden},
        {"what?", forbidden},
        {"star*", forbidden},
        {"<tag>", forbidden},
        {"pipe|line", forbidden},
        {"say \"hi\"", forbidden},
        {"a/b", forbidden},
        {"a\\b", forbidden},
        {"\u202egnp.exe", invisible},  // right-to-left override
        {"Tank\u200b", invisible},     // zero-width space
        {"\u2066Tank\u2069", invisible},
        {"\ufeffTank", invisible},
        {"Tan\u00adk", invisible},  // soft hyphen
        {"Tank\u200d", invisible},  // a joiner with nothing to join
        {"\u200dTank", invisible},
        {"a \u200d b", invisible},
        {"a\u200d\u200db", invisible},
        {"Tank\U000E0041", invisible},                       // a tag letter outside a flag
        {"\U0001F3F4\U000E0067\U000E0062 Tank", invisible},  // a flag's tags left open
        {"\u2061", invisible},
        {".", endsInDot},
        {"Tank.", endsInDot},
        {"Tank. ", endsInDot},
        {"..", "The name cannot contain \"..\"."},
        {"...", "The name cannot contain \"..\"."},
        {"tab\there", "The name cannot contain control characters."},
        {"bad\xff utf8", "The name is not valid text."},
        {"CON", device("CON")},
        {"con", device("con")},
        {"con.txt", device("con")},
        {"Nul .bp", device("Nul")},
        {"prn.tar.gz", device("prn")},
        {"AUX", device("AUX")},
        {"com1", device("com1")},
        {"COM9", device("COM9")},
        {"LPT1", device("LPT1")},
        {"lpt9.x", device("lpt9")},
        {"COM\u00b9", device("COM\u00b9")},
        {"LPT\u00b3", device("LPT\u00b3")},
        {std::string(101, 'x'), "The name must be 1 to 100 characters long."},
        {repeat(kRocket, 100), tooLong},         // 100 characters, 400 bytes
        {repeat(kHan, 84), tooLong},             // 252 bytes
        {repeat(kRocket, 62) + "abc", tooLong},  // 251 bytes: 256 with ".room"
        {repeat(kRocket, 62) + "abcd", tooLong},
    };
    for (const auto& [typed, message] : cases) {
        auto check = checkFileName(typed);
        EXPECT_EQ(check.error, message) << typed;
        EXPECT_TRUE(check.name.empty()) << typed;
    }
}

TEST(FileName, BlankIsWhatShowsNothing) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},   {"  \t", true}, {"\u00a0\u3000", true}, {"\u3164", true},
        {"-", false}, {"a", false},   {"\u00a0a", false},     {"\xff", false},
    };
    for (const auto& [typed, blank] : cases)
        EXPECT_EQ(Quillmoor::looksBlank(typed), blank) << typed;
}
