// Writes a data table file from its readable source at build time.
//   hitch_table_tool <source.json> <output.bytes>
// The source is {"rows": [{"Id": 1, "LandformName": "Landform/Landform_01"}, ...]}; the output
// is a little-endian signed 32-bit row count followed by rows of a signed 32-bit id, a signed
// 16-bit byte length and that many bytes of UTF-8 text. The output is written to a temporary
// file and renamed into place, so two builds writing at once never leave a torn table.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

// Walks the text one sequence at a time: the lead byte gives the length, and each byte after it
// must look like 10xxxxxx. The two bytes C3 A9 pass as one sequence of length 2, while C3 followed
// by 41 fails. An empty string passes.
bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t length = c < 0x80             ? 1
                        : (c & 0xE0) == 0xC0 ? 2
                        : (c & 0xF0) == 0xE0 ? 3
                        : (c & 0xF8) == 0xF0 ? 4
                                             : 0;
        // Length 0 marks a byte that cannot start a sequence, and accepting it would leave i
        // standing still forever. The second test refuses a sequence cut off by the end of the
        // text, so the loop below stays inside it.
        if (length == 0 || i + length > s.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Shifts on the unsigned value put the low byte first whatever the host's byte order: -2 becomes
// FE FF FF FF.
void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(u >> (8 * b)));
}

void PutInt16(std::vector<uint8_t>& out, int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    out.push_back(static_cast<uint8_t>(u));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

// Always returns 1, so main can report and leave in one statement; wrong usage returns 2 instead.
int Fail(const std::string& source, const std::string& message) {
    std::cerr << source << ": " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: hitch_table_tool <source.json> <output.bytes>\n";
        return 2;
    }
    const std::string source = argv[1], output = argv[2];
    std::ifstream in(source, std::ios::binary);
    if (!in) return Fail(source, "cannot be read");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        return Fail(source, std::string("malformed JSON: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("rows") || !doc["rows"].is_array())
        return Fail(source, "expected an object with a \"rows\" array");
    const auto& rows = doc["rows"];
    std::vector<uint8_t> bytes;
    // The count can go first because the loop below either appends one record for each element or
    // abandons the whole output.
    PutInt32(bytes, static_cast<int32_t>(rows.size()));
    std::set<int64_t> ids;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const std::string where = "rows[" + std::to_string(i) + "]";
        if (!row.is_object()) return Fail(source, where + ": expected an object");
        if (!row.contains("Id") || !row["Id"].is_number_integer())
            return Fail(source, where + ".Id: expected an integer");
        // Read into 64 bits so that an id just past the range, such as 2147483648, is refused
        // instead of being cut to 32 bits.
        int64_t id = row["Id"].get<int64_t>();
        if (id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max())
            return Fail(source, where + ".Id: does not fit 32 bits");
        if (!ids.insert(id).second)
            return Fail(source, where + ".Id: the id " + std::to_string(id) + " is repeated");
        // A row without a LandformName keeps this empty text and is written with length 0; a null
        // one is refused, as it is not a string.
        std::string name;
        if (row.contains("LandformName")) {
            if (!row["LandformName"].is_string())
                return Fail(source, where + ".LandformName: expected a text");
            name = row["LandformName"].get<std::string>();
        }
        if (!IsValidUtf8(name)) return Fail(source, where + ".LandformName: not valid UTF-8");
        // The limit counts bytes, not characters, and makes the 16-bit cast below lossless.
        if (name.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
            return Fail(source, where + ".LandformName: longer than 32767 bytes");
        PutInt32(bytes, static_cast<int32_t>(id));
        PutInt16(bytes, static_cast<int16_t>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
    }
    const std::string temp = output + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return Fail(output, "cannot be written");
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes out buffered bytes so that a failed write shows in the test below, before the
        // rename.
        out.flush();
        if (!out) return Fail(output, "writing failed");
    }
    if (std::rename(temp.c_str(), output.c_str()) != 0) return Fail(output, "cannot replace the file");
    return 0;
}
