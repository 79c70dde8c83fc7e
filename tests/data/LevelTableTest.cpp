/*
 * Checks the reading of the binary level table, its behaviour on damaged input, and the tool that
 * builds it from JSON. The Table helper writes the format byte by byte on its own, so the parser
 * and the tool are both held against the same independent description. Parse replaces one table
 * shared by the whole process, and the lookups after it read that table; a failed Parse must leave
 * it as it was.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "data/LevelTable.h"

namespace level_table_test {

using namespace hitch;

namespace {

struct Row {
    int32_t id;
    std::string name;
    // Because -1 means "use the real length", the test for a negative length has to use -2.
    int16_t length = -1;  // -1: the name's byte length
};

// Builds the count and then the rows, each with a four-byte id, a two-byte length and the name,
// all low byte first. Passing a count makes it disagree with the rows, for the damaged cases.
std::vector<uint8_t> Table(const std::vector<Row>& rows, std::optional<int32_t> count = std::nullopt) {
    std::vector<uint8_t> b;
    auto put32 = [&](int32_t v) {
        // Shifted as unsigned, so that negative values give their plain two's complement bytes.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    put32(count ? *count : static_cast<int32_t>(rows.size()));
    for (const Row& r : rows) {
        put32(r.id);
        int16_t l = r.length != -1 ? r.length : static_cast<int16_t>(r.name.size());
        b.push_back(static_cast<uint8_t>(l));
        b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(l) >> 8));
        b.insert(b.end(), r.name.begin(), r.name.end());
    }
    return b;
}

}  // namespace

TEST(LevelTableTest, ParsesRowsIncludingEmptyAndMultiByteNames) {
    LevelTable::Parse(Table({{1, "Landform/Flat"}, {2, ""}, {3, "地形/山"}, {5, "x"}}));
    ASSERT_EQ(LevelTable::Values().size(), 4u);
    EXPECT_EQ(LevelTable::GetValueOrThrErr(1).LandformName, "Landform/Flat");
    EXPECT_EQ(LevelTable::GetValueOrThrErr(2).LandformName, "");
    // The name has 4 characters but 10 bytes, three for each Chinese character and one for the
    // slash.
    EXPECT_EQ(LevelTable::GetValueOrThrErr(3).LandformName, "地形/山");  // L counts bytes
    // The largest id is 5 with only 4 rows, so ids may have gaps, and looking up the missing 4
    // throws an error naming it.
    EXPECT_EQ(LevelTable::MaxId(), 5);
    try {
        LevelTable::GetValueOrThrErr(4);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Level表没有id 4,请检查");
    }
}

TEST(LevelTableTest, EmptyTableHasMaxIdZeroAndTrailingBytesAreIgnored) {
    LevelTable::Parse(Table({}));
    EXPECT_TRUE(LevelTable::Values().empty());
    EXPECT_EQ(LevelTable::MaxId(), 0);
    auto bytes = Table({{7, "A"}});
    bytes.push_back(0xAB);
    LevelTable::Parse(bytes);
    EXPECT_EQ(LevelTable::MaxId(), 7);
}

TEST(LevelTableTest, DamagedFilesFailAndKeepThePreviousTable) {
    LevelTable::Parse(Table({{1, "Keep"}}));
    auto shortText = Table({{1, "abc"}});
    // The length still says 3 while only 2 bytes of the name are left.
    shortText.pop_back();
    auto shortRow = Table({{1, "abc"}});
    // Seven bytes are the count and three of the four bytes of the first id.
    shortRow.resize(7);
    const std::vector<std::vector<uint8_t>> bad = {
        {},                      // no count
        {1, 0},                  // short count
        Table({}, -2),           // negative count
        Table({{1, "a"}}, 3),    // more rows claimed than present
        Table({{1, "ab", -2}}),  // negative length
        shortText,
        shortRow,
        Table({{1, "a"}, {1, "b"}}),  // repeated id
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_THROW(LevelTable::Parse(bad[i]), TableFormatError) << "case " << i;
        // Checked after each bad input, so a parser that filled the shared table before finding
        // the damage would be caught.
        EXPECT_EQ(LevelTable::GetValueOrThrErr(1).LandformName, "Keep") << "case " << i;
    }
}

TEST(LevelTableTest, ToolWritesTheFormatTheParserReads) {
    const std::string dir = ::testing::TempDir() + "hitch-table-tool";
    std::filesystem::create_directories(dir);
    {
        std::ofstream(dir + "/Level.json")
            << R"({"rows": [{"Id": 1, "LandformName": "Landform/平地"}, {"Id": 9}]})";
        std::ofstream(dir + "/Dup.json") << R"({"rows": [{"Id": 1}, {"Id": 1}]})";
        std::ofstream(dir + "/Float.json") << R"({"rows": [{"Id": 1.5}]})";
    }
    const std::string tool = HITCH_TABLE_TOOL_PATH;
    ASSERT_EQ(std::system((tool + " " + dir + "/Level.json " + dir + "/Level.bytes").c_str()), 0);
    std::ifstream in(dir + "/Level.bytes", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second row has no LandformName in the JSON and must come out with an empty name, not as
    // an error.
    EXPECT_EQ(bytes, Table({{1, "Landform/平地"}, {9, ""}}));
    // Repeated ids and fractional ids must end in a failing exit code. The error text is thrown
    // away to keep it out of the test output.
    EXPECT_NE(std::system((tool + " " + dir + "/Dup.json " + dir + "/Dup.bytes 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((tool + " " + dir + "/Float.json " + dir + "/Float.bytes 2>/dev/null").c_str()), 0);
    // A refused input must not leave an output behind that a later build step could pick up.
    EXPECT_FALSE(std::filesystem::exists(dir + "/Dup.bytes"));
}

TEST(LevelTableTest, ShippedLevelTableParses) {
    std::ifstream in(std::string(HITCH_SOURCE_ASSETS_DIR) + "/Game/Table/Level.bytes", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LevelTable::Parse(bytes);
    EXPECT_GE(LevelTable::MaxId(), 1);
    // Id 1 has to exist with a landform, because a new player starts at level 1.
    EXPECT_FALSE(LevelTable::GetValueOrThrErr(1).LandformName.empty());
}

}  // namespace level_table_test
