#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace hitch {

/// A table file that does not match its format (negative count or length, short file,
/// duplicate id). The message names the cause and the byte offset.
class TableFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The level table: level number → landform scene name. Read once at start-up from
/// "Table/Level.bytes" (a signed 32-bit little-endian row count, then rows of a 32-bit id, a
/// 16-bit byte length and that many bytes of UTF-8 text).
class LevelTable {
public:
    struct Value {
        int32_t Id = 0;
        std::string LandformName;
    };

    static constexpr const char* TableName = "Level";

    /// Fills the table from a file image. On a format error the table keeps its previous
    /// rows and TableFormatError is thrown.
    static void Parse(const uint8_t* bytes, size_t size);
    static void Parse(const std::vector<uint8_t>& bytes) { Parse(bytes.data(), bytes.size()); }

    /// The row with that id; throws std::out_of_range "Level表没有id {id},请检查" when none.
    static const Value& GetValueOrThrErr(int32_t id);
    /// The largest id in the table (at least 0); cached once non-zero.
    static int32_t MaxId();
    static const std::vector<Value>& Values() { return values; }

private:
    static std::vector<Value> values;
    static std::unordered_map<int32_t, size_t> valueDic;
    static int32_t _maxId;
};

}  // namespace hitch
