/*
 * Decodes the level table from a binary image and answers lookups by id. Parse walks the image
 * with a bounds-checked Cursor, collects rows and an id index in locals, and swaps both into the
 * static members at the end. GetValueOrThrErr goes through the index, while MaxId scans the rows
 * and remembers its result until the next Parse. No lock guards the shared statics.
 */
#include "data/LevelTable.h"

#include <cstring>

namespace hitch {

std::vector<LevelTable::Value> LevelTable::values;
// Maps an id to its position in `values`, so the two must be replaced together.
std::unordered_map<int32_t, size_t> LevelTable::valueDic;
// 0 means not computed yet; MaxId fills it in.
int32_t LevelTable::_maxId = 0;

namespace {

// Little-endian reads that never run past the end of the image.
class Cursor {
public:
    Cursor(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
    int32_t ReadInt32() {
        Need(4, "a 32-bit integer");
        // Built from single bytes, so the host's byte order doesn't matter: 2C 01 00 00 gives 300.
        // Each byte is widened to unsigned before the shift, as shifting a high byte by 24 in an
        // int would reach the sign bit.
        uint32_t v = uint32_t(bytes_[pos_]) | uint32_t(bytes_[pos_ + 1]) << 8 |
                     uint32_t(bytes_[pos_ + 2]) << 16 | uint32_t(bytes_[pos_ + 3]) << 24;
        pos_ += 4;
        return static_cast<int32_t>(v);
    }
    int16_t ReadInt16() {
        Need(2, "a 16-bit integer");
        uint16_t v = uint16_t(bytes_[pos_] | bytes_[pos_ + 1] << 8);
        pos_ += 2;
        return static_cast<int16_t>(v);
    }
    std::string ReadText(size_t length) {
        Need(length, "a text of " + std::to_string(length) + " bytes");
        std::string s(reinterpret_cast<const char*>(bytes_ + pos_), length);
        pos_ += length;
        return s;
    }
    size_t Position() const { return pos_; }

private:
    void Need(size_t n, const std::string& what) const {
        // pos_ never passes size_, so the subtraction can't wrap, whereas pos_ + n could for a
        // huge n.
        if (size_ - pos_ < n)
            throw TableFormatError("the table ends at byte " + std::to_string(size_) + " where " + what +
                                   " should start at byte " + std::to_string(pos_));
    }
    const uint8_t* bytes_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace

void LevelTable::Parse(const uint8_t* bytes, size_t size) {
    Cursor cursor(bytes, size);
    // Throws when fewer than 4 bytes exist, which also keeps `size - 4` below from wrapping.
    int32_t count = cursor.ReadInt32();
    if (count < 0) throw TableFormatError("the row count is negative (" + std::to_string(count) + ")");
    // Each row needs at least 6 bytes; refusing early keeps a bad count from reserving gigabytes.
    if (static_cast<uint64_t>(count) * 6 > size - 4)
        throw TableFormatError("the table claims " + std::to_string(count) + " rows but holds only " +
                               std::to_string(size) + " bytes");
    std::vector<Value> rows(static_cast<size_t>(count));
    std::unordered_map<int32_t, size_t> index;
    for (size_t i = 0; i < rows.size(); ++i) {
        size_t rowStart = cursor.Position();
        rows[i].Id = cursor.ReadInt32();
        int16_t length = cursor.ReadInt16();
        if (length < 0)
            throw TableFormatError("row " + std::to_string(i) + " at byte " + std::to_string(rowStart) +
                                   " has a negative text length (" + std::to_string(length) + ")");
        if (length > 0) rows[i].LandformName = cursor.ReadText(static_cast<size_t>(length));
        if (!index.emplace(rows[i].Id, i).second)
            throw TableFormatError("row " + std::to_string(i) + " repeats the id " +
                                   std::to_string(rows[i].Id));
    }
    values = std::move(rows);
    valueDic = std::move(index);
    _maxId = 0;  // a new table needs a new maximum
}

// The reference points into `values` and is dangling after the next Parse.
const LevelTable::Value& LevelTable::GetValueOrThrErr(int32_t id) {
    auto it = valueDic.find(id);
    if (it == valueDic.end()) throw std::out_of_range("Level表没有id " + std::to_string(id) + ",请检查");
    return values[it->second];
}

int32_t LevelTable::MaxId() {
    if (_maxId == 0)
        for (const Value& v : values)
            if (v.Id > _maxId) _maxId = v.Id;
    return _maxId;
}

}  // namespace hitch
