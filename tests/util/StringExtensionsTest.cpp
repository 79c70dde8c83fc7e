/*
 * Pins down the results and errors of the static text helpers in StringExtensions, mostly by
 * running tables of inputs and naming the failing input. Text goes in as UTF-8, but lengths, raw
 * bytes and hashes are worked out in UTF-16 code units. Missing text is a separate input, and the
 * helpers differ on it: some return false, zero, a default or no value, while others throw an
 * argument exception that names the parameter. The encryption test alone sets up an application,
 * because its keys are files in the data folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/CoreTestSupport.h"
#include "platform/core/Regex.h"
#include "platform/sdk/KeyStore.h"
#include "util/StringExtensions.h"

namespace string_extensions_test {

using hitch::ArgumentException;
using hitch::ArgumentNullException;
using hitch::ArgumentOutOfRangeException;
using hitch::FormatException;
using hitch::OptionalText;
using hitch::StringExtensions;

namespace {

// "😀" is one code point and two UTF-16 code units; "é" is one of each.
const std::string kSmile = "\xF0\x9F\x98\x80";
const std::string kEAcute = "\xC3\xA9";

// Turns an exception into its message so that it can be compared in one line. When nothing is
// thrown the fixed text comes back, which fails the comparison visibly. Types not derived from
// std::exception pass through to the test runner.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(StringExtensionsTest, ConversionParsesNumbersAndTruthValues) {
    struct Case {
        OptionalText text;
        int32_t i32;
        int64_t i64;
        int16_t i16;
        double dec;
    };
    // A number that does not fit gives 0 and is not clamped: 2147483647 is fine for 32 and 64 bits
    // but 0 for 16. The integer conversions accept blanks around the number and a leading sign,
    // but no fraction, thousands comma or trailing sign. ToDecimal accepts those too, so "12-" is
    // 0 as an integer and -12 as a decimal.
    const Case cases[] = {
        {"42", 42, 42, 42, 42},
        {"  -17 ", -17, -17, -17, -17},
        {"+5", 5, 5, 5, 5},
        {"2147483647", 2147483647, 2147483647, 0, 2147483647},
        {"2147483648", 0, 2147483648LL, 0, 2147483648.0},
        {"-32768", -32768, -32768, -32768, -32768},
        {"32768", 32768, 32768, 0, 32768},
        {"1,000.5", 0, 0, 0, 1000.5},
        {"12-", 0, 0, 0, -12},
        {"1.5", 0, 0, 0, 1.5},
        {"abc", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {std::nullopt, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string label(c.text.value_or("(missing)"));
        EXPECT_EQ(StringExtensions::ToInt32(c.text), c.i32) << label;
        EXPECT_EQ(StringExtensions::ToInt64(c.text), c.i64) << label;
        EXPECT_EQ(StringExtensions::ToInt16(c.text), c.i16) << label;
        EXPECT_DOUBLE_EQ(StringExtensions::ToDecimal(c.text), c.dec) << label;
    }

    // Case and surrounding blanks do not matter, and a single letter is enough.
    for (const char* yes : {"true", "T", " Yes ", "y", "TRUE"})
        EXPECT_TRUE(StringExtensions::ToBoolean(yes)) << yes;
    for (const char* no : {"false", "f", "NO", " n"}) EXPECT_FALSE(StringExtensions::ToBoolean(no)) << no;
    // Digits are not truth values; they throw instead of counting as true or false.
    EXPECT_EQ(ErrorOf([] { StringExtensions::ToBoolean("1"); }), "Invalid boolean");
    // Blank text fails differently from wrong text: the exception is an ArgumentException, and its
    // message is just the parameter name.
    for (OptionalText blank : {OptionalText(), OptionalText(""), OptionalText("  \t")}) {
        try {
            StringExtensions::ToBoolean(blank);
            ADD_FAILURE() << "blank text was accepted";
        } catch (const ArgumentException& e) {
            EXPECT_STREQ(e.what(), "value");
        }
    }
}

TEST(StringExtensionsTest, IntegerAndNumericTestsTakeAnyNumberStyle) {
    struct Case {
        const char* text;
        bool integer, numeric;
    };
    // "Integer" here means a whole value that fits in 32 bits, not a way of writing it: "1e3" and
    // "1.0" pass, "1.5" does not, and 2147483648 is one too large while -2147483648 just fits. NaN
    // and infinity are numeric only. The currency sign is a separate literal because a hex escape
    // takes in every hex digit after it and would swallow the 12.
    const Case cases[] = {
        {"123", true, true},
        {" 1,234 ", true, true},
        {"(5)", true, true},
        {"5-", true, true},
        {"1e3", true, true},
        {"1.0", true, true},
        {"1.5", false, true},
        {"2147483648", false, true},
        {"-2147483648", true, true},
        {"\xC2\xA4"
         "12",
         true, true},
        {"NaN", false, true},
        {"-Infinity", false, true},
        {"0x10", false, false},
        {"12abc", false, false},
        {"", false, false},
        {"1e", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringExtensions::IsInteger(c.text), c.integer) << c.text;
        EXPECT_EQ(StringExtensions::IsNumeric(c.text), c.numeric) << c.text;
    }
    // Missing text is simply not a number; unlike ToBoolean, these tests do not throw.
    EXPECT_FALSE(StringExtensions::IsInteger(std::nullopt));
    EXPECT_FALSE(StringExtensions::IsNumeric(std::nullopt));
}

TEST(StringExtensionsTest, DatesParseExactlyInTheirFormat) {
    struct Case {
        const char* text;
        const char* format;
        bool valid;
    };
    // Text and format must agree completely. Ranges are checked, so month 13 and hour 24 fail, and
    // so does a weekday name that does not belong to the date. Single-letter parts such as d and M
    // take numbers without a leading zero.
    const Case cases[] = {
        {"2024_02_29_23_59_59", "yyyy_MM_dd_HH_mm_ss", true},
        {"2023_02_29_10_00_00", "yyyy_MM_dd_HH_mm_ss", false},  // not a leap year
        {"2024_13_01_10_00_00", "yyyy_MM_dd_HH_mm_ss", false},
        {"2024_01_01_24_00_00", "yyyy_MM_dd_HH_mm_ss", false},
        {"31/12/99", "dd/MM/yy", true},
        {"1/2/2024", "d/M/yyyy", true},
        {"01/02/2024 ", "dd/MM/yyyy", false},  // trailing space
        {"Friday, 5 January 2024", "dddd, d MMMM yyyy", true},
        {"Monday, 5 January 2024", "dddd, d MMMM yyyy", false},  // 5 January 2024 was a Friday
        {"07:30 PM", "hh:mm tt", true},
        {"2024-01-05T10:20:30", "s", true},
        {"10:20", "yyyy", false},
        {"2024", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringExtensions::IsDateTime(c.text, c.format), c.valid) << c.text << " as " << c.format;
    EXPECT_FALSE(StringExtensions::IsDateTime(std::nullopt, "yyyy"));
}

TEST(StringExtensionsTest, SplitToConvertsEachPiece) {
    // Each character of the separator text is a separator of its own, so ",;" splits at a comma or
    // at a semicolon.
    EXPECT_EQ(StringExtensions::SplitTo<int>("1,2;3", ",;"), (std::vector<int>{1, 2, 3}));
    // Two separators in a row leave an empty piece by default; RemoveEmptyEntries drops it.
    EXPECT_EQ(StringExtensions::SplitTo<std::string>("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(StringExtensions::SplitTo<std::string>("a,,b", hitch::SplitOptions::RemoveEmptyEntries, ","),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(StringExtensions::SplitTo<double>("1.5 -2", ""), (std::vector<double>{1.5, -2}));
    EXPECT_EQ(StringExtensions::SplitTo<bool>("true|False", "|"), (std::vector<bool>{true, false}));
    EXPECT_EQ(StringExtensions::SplitTo<int>(" 1 | 2 ", hitch::SplitOptions::TrimEntries, "|"),
              (std::vector<int>{1, 2}));
    // One piece that cannot be converted fails the whole call, with no partial list.
    EXPECT_THROW(StringExtensions::SplitTo<int>("1,x", ","), FormatException);
    // 40000 is above the 16-bit limit of 32767. Here that throws, whereas ToInt16 answers 0 for a
    // number out of range.
    EXPECT_THROW(StringExtensions::SplitTo<int16_t>("40000", ","), FormatException);
}

TEST(StringExtensionsTest, BytesLengthsAndFormattingCountCodeUnits) {
    // Each code unit is written low byte first, so 0x0041 becomes 41 00 and 0x00E9 becomes E9 00.
    EXPECT_EQ(StringExtensions::ToBytes("A" + kEAcute), (std::vector<uint8_t>{0x41, 0x00, 0xE9, 0x00}));
    // The code point 0x1F600 needs a surrogate pair. Less 0x10000 it is 0xF600, whose upper ten
    // bits 0x3D give D83D and lower ten bits 0x200 give DE00; with the low byte first that is 3D
    // D8 00 DE.
    EXPECT_EQ(StringExtensions::ToBytes(kSmile), (std::vector<uint8_t>{0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(StringExtensions::GetLength("abc"), 3);
    EXPECT_EQ(StringExtensions::GetLength(kSmile), 2);
    EXPECT_EQ(StringExtensions::GetLength(std::nullopt), std::nullopt);

    using hitch::TextEncoding;
    struct Case {
        TextEncoding encoding;
        int bytes;
    };
    const std::string text = "a" + kEAcute + kSmile;  // 3 code points, 4 code units
    // UTF-8 takes 1 + 2 + 4 = 7 bytes, the two 16-bit forms 4 units * 2 = 8, and UTF-32 3 code
    // points * 4 = 12. ASCII and Latin-1 count one byte for each code point, even for one they
    // cannot represent.
    for (const Case& c : {Case{TextEncoding::UTF8, 7}, Case{TextEncoding::Unicode, 8},
                          Case{TextEncoding::BigEndianUnicode, 8}, Case{TextEncoding::UTF32, 12},
                          Case{TextEncoding::ASCII, 3}, Case{TextEncoding::Latin1, 3}})
        EXPECT_EQ(StringExtensions::GetByteSize(text, c.encoding), c.bytes) << static_cast<int>(c.encoding);
    // A missing text and a missing encoding are both refused, and the parameter name tells which
    // of the two it was.
    try {
        StringExtensions::GetByteSize(std::nullopt, TextEncoding::UTF8);
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "val");
    }
    try {
        StringExtensions::GetByteSize("a", std::nullopt);
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "encoding");
    }

    EXPECT_EQ(StringExtensions::Format("{0} has {1} hearts", {"Truck", 3}), "Truck has 3 hearts");
    // The number after the comma is a minimum width: positive aligns to the right, negative to the
    // left.
    EXPECT_EQ(StringExtensions::Format("[{0,5}|{0,-5}]", 42), "[   42|42   ]");
    // The width counts characters and not UTF-8 bytes. The accented letter is two bytes long but
    // still gets two spaces of padding to reach 3.
    EXPECT_EQ(StringExtensions::Format("[{0,3}]", kEAcute), "[  " + kEAcute + "]");
    // F2 fixes two decimals, N1 adds thousands commas, D4 pads with zeros and X writes
    // hexadecimal. An argument may be used more than once, and doubled braces stand for one
    // literal brace.
    EXPECT_EQ(StringExtensions::Format("{0:F2} {0:N1} {1:D4} {1:X} {{x}}", {1234.5, 255}),
              "1234.50 1,234.5 0255 FF {x}");
    EXPECT_EQ(StringExtensions::Format("{0} {1}", {0.1, true}), "0.1 True");
    // An index beyond the arguments, an unclosed brace and a lone closing brace all end in the
    // same exception type.
    EXPECT_THROW(StringExtensions::Format("{1}", 1), FormatException);
    EXPECT_THROW(StringExtensions::Format("{0", 1), FormatException);
    EXPECT_THROW(StringExtensions::Format("}", 1), FormatException);
}

TEST(StringExtensionsTest, EmptinessAndLength) {
    EXPECT_TRUE(StringExtensions::IsNull(std::nullopt));
    EXPECT_FALSE(StringExtensions::IsNull(""));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(""));
    EXPECT_FALSE(StringExtensions::IsNullOrEmpty(" "));
    EXPECT_EQ(StringExtensions::GetEmptyStringIfNull(std::nullopt), "");
    // Besides replacing missing text, this helper also trims, so its result can differ from text
    // that was present. The two helpers checked next trim as well.
    EXPECT_EQ(StringExtensions::GetEmptyStringIfNull("  a b \n"), "a b");
    // Trimming comes before the emptiness test, so text made only of blanks turns into no value.
    EXPECT_EQ(StringExtensions::GetNullIfEmptyString(" \t "), std::nullopt);
    EXPECT_EQ(StringExtensions::GetNullIfEmptyString(std::nullopt), std::nullopt);
    EXPECT_EQ(StringExtensions::GetNullIfEmptyString(" x "), "x");
    EXPECT_EQ(StringExtensions::GetDefaultIfEmpty("   ", "d"), "d");
    EXPECT_EQ(StringExtensions::GetDefaultIfEmpty(std::nullopt, "d"), "d");
    EXPECT_EQ(StringExtensions::GetDefaultIfEmpty(" v ", "d"), "v");

    struct Case {
        OptionalText text;
        int min, max;
        bool atLeast, atMost, within;
    };
    // Both bounds are inclusive, and the emoji has length 2. Missing text fails all three tests,
    // even with a minimum of 0, so it is not treated as text of length zero.
    const Case cases[] = {
        {"abc", 3, 3, true, true, true},
        {"abc", 4, 5, false, true, false},
        {"abc", 1, 2, true, false, false},
        {"abc", 2, 4, true, true, true},
        {"", 0, 0, true, true, true},
        {kSmile, 2, 2, true, true, true},
        {std::nullopt, 0, 10, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string label(c.text.value_or("(missing)"));
        EXPECT_EQ(StringExtensions::IsMinLength(c.text, c.min), c.atLeast) << label;
        EXPECT_EQ(StringExtensions::IsMaxLength(c.text, c.max), c.atMost) << label;
        EXPECT_EQ(StringExtensions::IsLength(c.text, c.min, c.max), c.within)
            << label << " " << c.min << ".." << c.max;
    }
}

TEST(StringExtensionsTest, ShapeTests) {
    const std::string accented = kEAcute + "t" + kEAcute;  // the cases below only view their texts
    struct Case {
        OptionalText text;
        bool alpha, alphaNumeric;
    };
    // Spaces between letters are ignored, but at least one letter or digit must remain. Letters
    // and digits go by Unicode and not by ASCII, as the accented text and the Arabic-Indic digit
    // show. That digit is split from the "a" because the hex escape would otherwise read the
    // letter as one more hex digit.
    const Case cases[] = {
        {"abc", true, true},
        {" a b c ", true, true},
        {"abc1", false, true},
        {"a-b", false, false},
        {accented, true, true},
        {"   ", false, false},
        {"", false, false},
        {std::nullopt, false, false},
        {"\xD9\xA3"
         "a",
         false, true},  // Arabic-Indic 3
    };
    for (const Case& c : cases) {
        const std::string label(c.text.value_or("(missing)"));
        EXPECT_EQ(StringExtensions::IsAlpha(c.text), c.alpha) << label;
        EXPECT_EQ(StringExtensions::IsAlphaNumeric(c.text), c.alphaNumeric) << label;
    }
}

TEST(StringExtensionsTest, PatternsOnGoodAndBadInput) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The name has to start with a letter and may not end in a dot before the @. The domain needs
    // a dot, and the parts around it need more than one character: "xy.io" passes, while "x.io"
    // and "hitch.c" do not.
    for (const Case& c : {Case{"driver@hitch.example.com", true}, Case{"a.b-c@d-e.fr", true},
                          Case{"a_b@xy.io", true}, Case{"a_b@x.io", false}, Case{"1driver@hitch.com", false},
                          Case{"driver@hitch", false}, Case{"driver.@hitch.com", false},
                          Case{"dri ver@hitch.com", false}, Case{"driver@hitch.c", false}, Case{"", false}})
        EXPECT_EQ(StringExtensions::IsEmailAddress(c.text), c.valid) << c.text;

    for (const Case& c :
         {Case{"192.168.0.1", true}, Case{"255.255.255.255", true}, Case{"0.0.0.0", true},
          Case{"http://10.0.0.1:8080", true}, Case{"ftp://10.0.0.1", true}, Case{"host 10.1.2.3 up", true},
          Case{"10.0.0.1:8", false}, Case{"256.1.1.1", false}, Case{"1.2.3", false}, Case{"1.2.3.4.5", false},
          Case{"a1.2.3.4", false}, Case{"1.2.3.4:123456", false}, Case{"", false}})
        EXPECT_EQ(StringExtensions::IsValidIPv4(c.text), c.valid) << c.text;
    EXPECT_FALSE(StringExtensions::IsValidIPv4(std::nullopt));

    struct Edit {
        std::string text, expected;
    };
    // Dots are removed everywhere, line breaks only at the two ends. The ends are judged before
    // the dots go: in "a\n.\n" the last break is dropped, but the one that the removed dot leaves
    // at the end stays.
    for (const Edit& e : {Edit{"a.b\n", "ab"}, Edit{"\r\n\nab\r\n", "ab"}, Edit{"a\nb", "a\nb"},
                          Edit{"...", ""}, Edit{"a\n.\n", "a\n"}, Edit{"", ""}})
        EXPECT_EQ(StringExtensions::ReplaceLineFeeds(e.text), e.expected) << e.text;
}

TEST(StringExtensionsTest, LongInputDoesNotExhaustTheMatcher) {
    const std::string longName(200000, 'a');
    // There is no domain after the @, so the matcher has to give up after taking in all 200000
    // characters. The next check covers the same length with a successful match.
    EXPECT_FALSE(StringExtensions::IsEmailAddress(longName + "@"));
    EXPECT_TRUE(StringExtensions::IsEmailAddress(longName + "@hitch.com"));
    EXPECT_EQ(StringExtensions::ReplaceLineFeeds(std::string(100000, '\n') + "x"), "x");
    // A pattern that backtracks without end gives up with an error instead of hanging.
    EXPECT_THROW(StringExtensions::CountOccurrences(std::string(40, 'a') + "!", "(a+)+$"),
                 hitch::platform::RegexError);
    // A malformed pattern raises the same error type as a search that gives up, so callers need to
    // handle only one.
    EXPECT_THROW(StringExtensions::CountOccurrences("abc", "(unclosed"), hitch::platform::RegexError);
}

TEST(StringExtensionsTest, PiecesAndEdits) {
    // The rest of the word is lowered as well, not just the first letter raised.
    EXPECT_EQ(StringExtensions::Capitalize("hELLO"), "Hello");
    // This works for letters beyond ASCII too. The expected text is split because the "c" would
    // otherwise be read as part of the hex escape before it.
    EXPECT_EQ(StringExtensions::Capitalize(kEAcute + "COLE"),
              "\xC3\x89"
              "cole");
    EXPECT_EQ(StringExtensions::Capitalize(""), "");
    EXPECT_EQ(StringExtensions::FirstCharacter("abc"), "a");
    EXPECT_EQ(StringExtensions::LastCharacter("abc"), "c");
    EXPECT_EQ(StringExtensions::FirstCharacter(""), std::nullopt);
    // Missing text has no last character, so the answer is no value and not an exception.
    EXPECT_EQ(StringExtensions::LastCharacter(std::nullopt), std::nullopt);

    struct Cut {
        const char* text;
        int length;
        const char* left;
        const char* right;
    };
    // The length may run from 0 up to the full length of the text, both included.
    for (const Cut& c : {Cut{"abc", 0, "", ""}, Cut{"abc", 2, "ab", "bc"}, Cut{"abc", 3, "abc", "abc"}}) {
        EXPECT_EQ(StringExtensions::Left(c.text, c.length), c.left);
        EXPECT_EQ(StringExtensions::Right(c.text, c.length), c.right);
    }
    // The two values just outside the valid range 0 to 3 for a text of three characters.
    for (int bad : {-1, 4}) {
        try {
            StringExtensions::Left("abc", bad);
            ADD_FAILURE() << bad;
        } catch (const ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "length");
            EXPECT_STREQ(e.what(), "length cannot be higher than total string length or less than 0");
        }
        EXPECT_THROW(StringExtensions::Right("abc", bad), ArgumentOutOfRangeException);
    }
    // The text is refused even though length 0 is otherwise valid, and the error names the text
    // parameter and not the length.
    for (OptionalText missing : {OptionalText(), OptionalText("")}) {
        try {
            StringExtensions::Right(missing, 0);
            ADD_FAILURE();
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "val");
        }
    }

    struct Truncation {
        OptionalText text;
        int max;
        const char* expected;
    };
    // The limit applies to the kept text only. The dots come on top, so a limit of 3 gives a
    // result of 6 characters. Text that fits within the limit is returned without dots.
    for (const Truncation& t :
         {Truncation{"abcdef", 3, "abc..."}, Truncation{"abcdef", 6, "abcdef"},
          Truncation{"abcdef", 7, "abcdef"}, Truncation{"abcdef", 0, ""}, Truncation{"abcdef", -2, ""},
          Truncation{"", 3, ""}, Truncation{std::nullopt, 3, ""}})
        EXPECT_EQ(StringExtensions::Truncate(t.text, t.max), t.expected) << t.max;

    EXPECT_EQ(StringExtensions::Reverse("abc"), "cba");
    // The emoji comes through whole; reversing bytes or UTF-16 units would tear it apart.
    EXPECT_EQ(StringExtensions::Reverse("a" + kSmile + "b"), "b" + kSmile + "a");
    EXPECT_EQ(StringExtensions::RemoveChars("a-b_c-d", "-_"), "abcd");
    // The second argument is a set of characters to drop, not a sequence to find. Cutting out the
    // sequence would leave "hlo"; here both l's go, which leaves "ho".
    EXPECT_EQ(StringExtensions::Replace("h" + kEAcute + "llo", kEAcute + "l"), "ho");
    // Mode 0 turns every slash into a backslash, mode 1 does the opposite, and 2 leaves the text
    // as it is.
    EXPECT_EQ(StringExtensions::ReverseSlash("a/b\\c", 0), "a\\b\\c");
    EXPECT_EQ(StringExtensions::ReverseSlash("a/b\\c", 1), "a/b/c");
    EXPECT_EQ(StringExtensions::ReverseSlash("a/b\\c", 2), "a/b\\c");
    // The text is trimmed, each quote inside is doubled, and the result is wrapped in quotes to
    // form one CSV field.
    EXPECT_EQ(StringExtensions::ParseStringToCsv(" say \"hi\" "), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(StringExtensions::ParseStringToCsv(std::nullopt), "\"\"");

    // The second argument is a regular expression, and case is ignored.
    EXPECT_EQ(StringExtensions::CountOccurrences("Truck truck TRUCK", "truck"), 3);
    // Matches do not overlap, and each takes as many digits as it can: 1, 22 and 333 make three.
    EXPECT_EQ(StringExtensions::CountOccurrences("a1b22c333", "\\d+"), 3);
    EXPECT_EQ(StringExtensions::CountOccurrences("abc", ""), 4);
    EXPECT_EQ(StringExtensions::CountOccurrences("", "x"), 0);

    std::vector<std::string> elements;
    // A letter followed by a combining accent is two code points but one text element, so the
    // pieces are what a reader sees as characters.
    for (const std::string& e : StringExtensions::ToTextElements("e\xCC\x81"
                                                                 "a" +
                                                                 kSmile))
        elements.push_back(e);
    EXPECT_EQ(elements, (std::vector<std::string>{"e\xCC\x81", "a", kSmile}));
    hitch::TextElements missing = StringExtensions::ToTextElements(std::nullopt);  // lazy: nothing yet
    // The check for missing text runs when the iteration starts, so the loop and not the call
    // above has to stand inside the try block.
    try {
        for (const std::string& e : missing) (void)e;
        ADD_FAILURE();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "val");
    }
}

TEST(StringExtensionsTest, Affixes) {
    struct Case {
        const char* text;
        const char* affix;
        bool startsIgnoringCase, endsIgnoringCase, notStarts, notEnds;
    };
    // The two columns with "IgnoringCase" disregard case, but the negated tests respect it. So
    // "hitch" on "HitchTruck" is true both for starting with it and for not starting with it; the
    // two helpers are not opposites of each other.
    const Case cases[] = {
        {"HitchTruck", "hitch", true, false, true, true}, {"HitchTruck", "Hitch", true, false, false, true},
        {"HitchTruck", "TRUCK", false, true, true, true}, {"HitchTruck", "Truck", false, true, true, false},
        {"ab", "abc", false, false, true, true},          {"ab", "", true, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringExtensions::StartsWithIgnoreCase(c.text, c.affix), c.startsIgnoringCase) << c.affix;
        EXPECT_EQ(StringExtensions::EndsWithIgnoreCase(c.text, c.affix), c.endsIgnoringCase) << c.affix;
        EXPECT_EQ(StringExtensions::DoesNotStartWith(c.text, c.affix), c.notStarts) << c.affix;
        EXPECT_EQ(StringExtensions::DoesNotEndWith(c.text, c.affix), c.notEnds) << c.affix;
    }
    // The positive tests throw on a missing text or affix, and the message names the parameter at
    // fault.
    EXPECT_EQ(ErrorOf([] { StringExtensions::StartsWithIgnoreCase(std::nullopt, "a"); }),
              "val parameter is null");
    EXPECT_EQ(ErrorOf([] { StringExtensions::StartsWithIgnoreCase("a", std::nullopt); }),
              "prefix parameter is null");
    EXPECT_EQ(ErrorOf([] { StringExtensions::EndsWithIgnoreCase("a", std::nullopt); }),
              "suffix parameter is null");
    EXPECT_THROW(StringExtensions::EndsWithIgnoreCase(std::nullopt, "a"), ArgumentNullException);
    // The negated tests do not throw: a missing text or affix counts as not matching, so the
    // answer is true.
    EXPECT_TRUE(StringExtensions::DoesNotStartWith(std::nullopt, "a"));
    EXPECT_TRUE(StringExtensions::DoesNotEndWith("a", std::nullopt));

    // Case is ignored unless the last argument is false.
    EXPECT_EQ(StringExtensions::RemovePrefix("HitchTruck", "hitch"), "Truck");
    EXPECT_EQ(StringExtensions::RemovePrefix("HitchTruck", "hitch", false), "HitchTruck");
    // Without a match RemovePrefix gives the text back unchanged.
    EXPECT_EQ(StringExtensions::RemovePrefix("HitchTruck", "Trailer"), "HitchTruck");
    EXPECT_EQ(StringExtensions::RemoveSuffix("HitchTruck", "TRUCK"), "Hitch");
    EXPECT_EQ(StringExtensions::RemoveSuffix("HitchTruck", "TRUCK", false), std::nullopt);
    // RemoveSuffix differs from RemovePrefix here: without a match it returns no value, so a
    // caller that wants the original text has to fall back to it.
    EXPECT_EQ(StringExtensions::RemoveSuffix("HitchTruck", "Trailer"), std::nullopt);

    EXPECT_EQ(StringExtensions::AppendPrefixIfMissing("Truck", "hitch."), "hitch.Truck");
    EXPECT_EQ(StringExtensions::AppendPrefixIfMissing("HITCH.Truck", "hitch."), "HITCH.Truck");
    // With case respected, "HITCH." does not count as the prefix, so a second one is put in front.
    EXPECT_EQ(StringExtensions::AppendPrefixIfMissing("HITCH.Truck", "hitch.", false), "hitch.HITCH.Truck");
    EXPECT_EQ(StringExtensions::AppendSuffixIfMissing("Level", ".json"), "Level.json");
    EXPECT_EQ(StringExtensions::AppendSuffixIfMissing("Level.JSON", ".json"), "Level.JSON");
    EXPECT_EQ(StringExtensions::AppendSuffixIfMissing("", ".json"), "");
    // Missing text stays missing; the suffix alone is never returned.
    EXPECT_EQ(StringExtensions::AppendSuffixIfMissing(std::nullopt, ".json"), std::nullopt);
}

TEST(StringExtensionsTest, HashesMatchKnownDigestsOfTheUtf16Bytes) {
    struct Case {
        std::string text;
        const char* sha256;
        const char* sha512;
    };
    // The digests are taken over the UTF-16 bytes, so "abc" does not give the widely published
    // value for its ASCII bytes. Results are lower-case hex, 64 digits for SHA-256 and 128 for
    // SHA-512; the long ones are written as adjacent literals that the compiler joins.
    const Case cases[] = {
        {"abc", "13e228567e8249fce53337f25d7970de3bd68ab2653424c7b8f9fd05e33caedf",
         "add8b8154df7a734d2947a981f4e61c5366710d610040e5b54894d1006e89283cba082287ed5dd4c25cdaa5af56d24ab9fb"
         "edc56897130b"
         "0b5f3e50c7f9ee6df"},
        {"Hitch", "e55de4fa79b994a6b076134e2e6c5bbedb8022a19b9b836958857baefd94f60e",
         "c76f0a65b45c01918b3d8fa3711a472e69c1f437b36258aeee3bb8ccbd7fdd2d33c41b5635963a50ddd78b9f9aff2dcb5d9"
         "2d25c018edf9"
         "7706f6865939e3400"},
        {kEAcute + kSmile, "9bc8204c46d066bb5319ef802e4a5fe38bae0e7861e5909b33cd865dad8b4f5f",
         "da9ec1b2ab68d8115fd948778cd5ba4f90f164c37873a0076acdaefa9b5b45c1ad4037469408659c78c87f177ea2539b2fc"
         "94dabfa14236"
         "68c1b125ed4d00610"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringExtensions::CreateHashSha256(c.text), c.sha256) << c.text;
        EXPECT_EQ(StringExtensions::CreateHashSha512(c.text), c.sha512) << c.text;
    }
    for (OptionalText empty : {OptionalText(), OptionalText("")}) {
        EXPECT_EQ(ErrorOf([&] { StringExtensions::CreateHashSha256(empty); }), "val");
        EXPECT_EQ(ErrorOf([&] { StringExtensions::CreateHashSha512(empty); }), "val");
    }
}

TEST(StringExtensionsTest, EncryptionRoundTripsThroughTheKeyContainer) {
    // The application has to exist before the first Encrypt, because the key files are kept in its
    // data folder.
    hitch::platform::test::HeadlessApp app;
    const std::string secret = "Coins: 60 " + kEAcute + kSmile;
    const std::string cipher = StringExtensions::Encrypt(secret, "SaveKey");
    // Upper-case hexadecimal pairs joined by "-", one RSA block.
    EXPECT_EQ(cipher.size(), hitch::platform::KeyStore::KeyBits / 8 * 3 - 1);
    // The positions repeat in threes: 0 and 1 are digits, 2 is the dash.
    for (size_t i = 0; i < cipher.size(); ++i) {
        if (i % 3 == 2)
            EXPECT_EQ(cipher[i], '-');
        else
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(cipher[i])) ||
                        (cipher[i] >= 'A' && cipher[i] <= 'F'));
    }
    EXPECT_EQ(StringExtensions::Decrypt(cipher, "SaveKey"), secret);
    // The same text gives a different cipher each time, so ciphers cannot be compared to find out
    // whether their texts are equal; they have to be decrypted.
    EXPECT_NE(StringExtensions::Encrypt(secret, "SaveKey"), cipher) << "OAEP encryption is randomised";
    EXPECT_EQ(StringExtensions::Decrypt(StringExtensions::Encrypt("", "SaveKey"), "SaveKey"), "");

    // The key lives in the data folder, for the owner only.
    const hitch::platform::KeyStore store = hitch::platform::KeyStore::Default();
    const std::string file = store.ContainerFile("SaveKey");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
    // The mask keeps only the permission bits, and 0600 is read and write for the owner and
    // nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A backward search limited to position 0 finds the folder only at the very start of the path,
    // so this is a starts-with test.
    EXPECT_EQ(file.rfind(hitch::platform::Application::PersistentDataPath(), 0), 0u) << file;

    // Another container's key cannot read it.
    StringExtensions::Encrypt("x", "OtherKey");
    // The Encrypt call just above has made this container, so the failure comes from a wrong key
    // and not from a missing one.
    EXPECT_THROW(StringExtensions::Decrypt(cipher, "OtherKey"), hitch::platform::KeyStoreError);
    // A container that was never made has no key; decrypting does not make one.
    EXPECT_THROW(StringExtensions::Decrypt(cipher, "NeverMade"), hitch::platform::KeyStoreError);
    EXPECT_FALSE(store.HasContainer("NeverMade"));
    // Broken text is refused before the key is touched.
    for (const char* bad : {"", "A", "AB-", "AB-CX", "ABC-DE", "AB--CD"})
        EXPECT_THROW(StringExtensions::Decrypt(bad, "SaveKey"), FormatException) << bad;
    EXPECT_THROW(StringExtensions::Encrypt("x", ""), ArgumentException);
}

TEST(StringExtensionsTest, JsonAndQueryStrings) {
    // The values keep their JSON types, so a number, a text and an array can stand side by side in
    // one map.
    const auto map = StringExtensions::JsonToDictionary(R"({"level": 3, "name": "Dock", "flags": [1, 2]})");
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at("level"), 3);
    EXPECT_EQ(map.at("name"), "Dock");
    EXPECT_TRUE(map.at("flags").is_array());
    for (OptionalText empty : {OptionalText(), OptionalText("")}) {
        try {
            StringExtensions::JsonToDictionary(empty);
            ADD_FAILURE();
        } catch (const ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), "val");
        }
    }
    // Malformed text lets the JSON library's own parse error through, while valid JSON that is not
    // an object gives an ArgumentException. Callers that take outside text have to expect both.
    EXPECT_THROW(StringExtensions::JsonToDictionary("{broken"), nlohmann::json::parse_error);
    EXPECT_THROW(StringExtensions::JsonToDictionary("[1]"), ArgumentException);

    using Counts = std::map<std::string, int>;
    EXPECT_EQ(StringExtensions::JsonToObject<Counts>(R"({"a": 1, "b": 2})"), (Counts{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(StringExtensions::JsonToObject<std::vector<std::string>>(R"(["x", "y"])"),
              (std::vector<std::string>{"x", "y"}));
    // Valid JSON of the wrong type is not converted; the library's type error reaches the caller.
    EXPECT_THROW(StringExtensions::JsonToObject<int>(R"("text")"), nlohmann::json::type_error);

    using Query = std::map<std::string, std::string>;
    struct Case {
        OptionalText text;
        std::optional<Query> expected;
    };
    // There must be both a "?" and a "=", otherwise no map is returned. The question mark is
    // dropped and not used as a cut, so "page?id=7" gives the key "pageid". Keys are trimmed and
    // lower-cased. A pair is split at its first "=" only, so "x=a=b" keeps "a=b" as its value, and
    // a key without "=" is kept when another pair has one.
    const Case cases[] = {
        {"?A=1&b=2", Query{{"a", "1"}, {"b", "2"}}},
        {"page?id=7", Query{{"pageid", "7"}}},
        {"? Key =v&&flag&x=a=b", Query{{"key", "v"}, {"flag", ""}, {"x", "a=b"}}},
        {"a=1", std::nullopt},
        {"?nothing", std::nullopt},
        {"   ", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringExtensions::QueryStringToDictionary(c.text), c.expected)
            << c.text.value_or("(missing)");
}

TEST(StringExtensionsTest, CreateParametersEscapesTheTexts) {
    // Conditions come out sorted by key and not in input order, so city precedes name. Values are
    // trimmed, and false joins the conditions with "and", true with "or".
    EXPECT_EQ(StringExtensions::CreateParameters(R"({"name": " Do ", "city": "Ber"})", false),
              R"(city.StartsWith("Ber") and name.StartsWith("Do"))");
    EXPECT_EQ(StringExtensions::CreateParameters(R"({"name": "Do", "city": "Ber"})", true),
              R"(city.StartsWith("Ber") or name.StartsWith("Do"))");
    // Quotes and backslashes in the value are escaped, so the whole value stays inside one quoted
    // text and its "or true" does not become part of the expression.
    EXPECT_EQ(StringExtensions::CreateParameters(R"({"name": "x\") or true or (\"\\"})", false),
              R"(name.StartsWith("x\") or true or (\"\\"))");
    // A null value adds no condition.
    EXPECT_EQ(StringExtensions::CreateParameters(R"({"name": "", "city": null})", false), "");
    EXPECT_EQ(StringExtensions::CreateParameters("", true), "");
    EXPECT_EQ(StringExtensions::CreateParameters("{}", true), "");
    // Keys are written into the expression without quotes, so escaping cannot help there; a key
    // with brackets and spaces like this one is refused.
    EXPECT_THROW(StringExtensions::CreateParameters(R"({"a) or (b": "x"})", false), ArgumentException);
}

}  // namespace string_extensions_test
