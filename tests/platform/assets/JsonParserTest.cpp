/*
 * Holds JsonParser to the behaviour of nlohmann::json by giving both the same text and comparing
 * the outcome. Successful parses are compared as dumped text, failed ones by exception kind and
 * message. Inputs are the game's own scene, prefab and settings files, a list of edge cases, and a
 * list of broken texts.
 */
#include "platform/assets/JsonParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/AssetDatabase.h"

namespace json_parser_test {

using namespace hitch::platform;

namespace {

// The span only borrows the characters, so text must outlive every use of it. A temporary made
// from a literal lasts until the end of the full expression, which is long enough for a Parse call
// written around it.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The document as text, numbers kept apart by kind (1 and 1.0 differ here, not under ==).
std::string Ours(const std::string& text) {
    return JsonParser::Parse(Bytes(text)).dump();
}
std::string Library(const std::string& text) {
    return nlohmann::json::parse(text).dump();
}

// What a parse throws: its kind and message, or empty.
std::string Failure(const std::function<void()>& parse) {
    try {
        parse();
    } catch (const nlohmann::json::parse_error& e) {
        return std::string("parse_error: ") + e.what();
    } catch (const nlohmann::json::out_of_range& e) {
        return std::string("out_of_range: ") + e.what();
    }
    return "";
}

TEST(JsonParserTest, EveryDocumentOfTheGameParsesAsTheLibraryParsesIt) {
    int documents = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(AssetDatabase::Root())) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".scene" && ext != ".prefab" && ext != ".asset") continue;
        // Turns the path on disk back into an asset path, so the bytes are read through
        // AssetDatabase and not by a separate route.
        const std::string relative = std::filesystem::relative(entry.path(), AssetDatabase::Root()).string();
        const std::vector<uint8_t> bytes = AssetDatabase::ReadBytes("Assets/" + relative);
        const std::string text(bytes.begin(), bytes.end());
        ASSERT_EQ(Ours(text), Library(text)) << relative;
        ++documents;
    }
    // Without this floor, an empty or wrong root folder would let the loop compare nothing and the
    // test still pass.
    EXPECT_GT(documents, 50);
}

TEST(JsonParserTest, NestingAndEdgesParseAsTheLibraryParsesThem) {
    for (const char* text : {
             "[]",
             "{}",
             "[[]]",
             "[[], {}]",
             "0",
             "-1.5e3",
             "\"é ✓\"",
             "null",
             "true",
             R"([1, [2, [3, [4, 5], 6], 7], 8])",
             R"([{"a": [1, {"b": [2, 3]}, []]}, {"c": {}}, 9])",
             R"({"k": 1, "k": [2, 3], "a": {"x": [true, false, null]}})",  // the last duplicate wins
             R"({"big": 18446744073709551615, "neg": -9223372036854775808, "f": 0.1})",
             R"([[[[[[[[[[1]]]]]]]]]])",
         })
        EXPECT_EQ(Ours(text), Library(text)) << text;
}

TEST(JsonParserTest, BadTextFailsAsTheLibraryFailsAndLeavesTheNextParseWhole) {
    const std::string good = R"([{"a": [1, 2]}, [3, [4]]])";
    // Mostly syntax errors: empty input, unclosed or mismatched brackets, missing values and
    // trailing text. "[1e400]" is well formed but too large for a double, which is why Failure
    // also catches out_of_range.
    for (const char* text : {"", "[1, 2", "[1, [2, {\"a\": [3", "{\"a\": }", "[1] x", "[1e400]",
                             "{\"a\": [1, 2}", "[1,]", "{\"a\" 1}", "\"open"}) {
        const std::string ours = Failure([&] { JsonParser::Parse(Bytes(text)); });
        EXPECT_NE(ours, "") << text;
        EXPECT_EQ(ours, Failure([&] { Library(text); })) << text;
        // A good document is parsed after every failure, so state left over from an aborted parse
        // would show up here.
        EXPECT_EQ(Ours(good), Library(good)) << "after " << text;
    }
}

}  // namespace

}  // namespace json_parser_test
