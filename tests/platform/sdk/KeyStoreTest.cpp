#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/CoreTestSupport.h"
#include "platform/sdk/KeyStore.h"

namespace key_store_test {

using hitch::platform::KeyStore;
using hitch::platform::KeyStoreError;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Spit(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ErrorOf(KeyStore& store, const std::string& container) {
    try {
        store.Encrypt(container, Bytes("x"));
    } catch (const KeyStoreError& e) {
        return e.what();
    }
    return "(no error)";
}

class KeyStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = hitch::platform::test::UniqueTempDir("hitch-keys");
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

}  // namespace

TEST_F(KeyStoreTest, TheFirstEncryptionMakesAKeyForTheOwnerOnlyAndKeepsIt) {
    KeyStore store(folder);
    EXPECT_FALSE(store.HasContainer("save"));
    const std::vector<uint8_t> cipher = store.Encrypt("save", Bytes("sixty coins"));
    ASSERT_TRUE(store.HasContainer("save"));
    const std::string file = store.ContainerFile("save");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "the key folder is the owner's only";
    const std::string key = Slurp(file);

    // A second store over the same folder (the next run) uses the same key.
    KeyStore next(folder);
    EXPECT_EQ(next.Decrypt("save", cipher), Bytes("sixty coins"));
    next.Encrypt("save", Bytes("again"));
    EXPECT_EQ(Slurp(file), key) << "the key is kept, not made again";
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST_F(KeyStoreTest, ContainerNamesNeverReachOutsideTheFolder) {
    KeyStore store(folder);
    for (const char* name : {"../../escape", "/etc/passwd", "a/b", "..", "名前"}) {
        const std::filesystem::path file = store.ContainerFile(name);
        EXPECT_EQ(file.parent_path(), std::filesystem::path(folder)) << name;
    }
    EXPECT_NE(store.ContainerFile("a"), store.ContainerFile("A"));
    store.Encrypt("../../escape", Bytes("x"));
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(folder).parent_path().parent_path() / "escape"));
}

TEST_F(KeyStoreTest, ADamagedOrForeignKeyFileIsReportedAndLeftAsItIs) {
    KeyStore store(folder);
    const std::vector<uint8_t> cipher = store.Encrypt("save", Bytes("data"));
    const std::string file = store.ContainerFile("save");
    const std::string good = Slurp(file);

    struct Case {
        std::string content;
        const char* expected;
    };
    const Case cases[] = {
        {"", "is damaged"},
        {"not json at all", "is damaged: it is not a key container file"},
        {R"({"format": "something-else"})", "is damaged: it is not a key container file"},
        {R"({"format": "hitch-key-container", "version": 9, "container": "save", "privateKey": ""})",
         "format version is unknown"},
        {R"({"format": "hitch-key-container", "version": 1, "container": "other", "privateKey": ""})",
         "belongs to another key container"},
        {R"({"format": "hitch-key-container", "version": 1, "container": "save", "privateKey": "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"})",
         "its private key cannot be read"},
        {good.substr(0, good.size() / 2), "is damaged"},
    };
    for (const Case& c : cases) {
        Spit(file, c.content);
        const std::string error = ErrorOf(store, "save");
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find(file), std::string::npos) << "the error names the file: " << error;
        EXPECT_EQ(error.find("PRIVATE KEY"), std::string::npos) << "no key material in errors";
        EXPECT_EQ(Slurp(file), c.content) << "the file is never replaced";
        EXPECT_THROW(store.Decrypt("save", cipher), KeyStoreError);
    }

    // Once the owner puts the key back, what was encrypted with it reads again.
    Spit(file, good);
    EXPECT_EQ(store.Decrypt("save", cipher), Bytes("data"));
}

TEST_F(KeyStoreTest, WrongKeysTamperedDataAndOverlongMessagesFail) {
    KeyStore store(folder);
    std::vector<uint8_t> cipher = store.Encrypt("a", Bytes("hello"));
    store.Encrypt("b", Bytes("x"));
    EXPECT_THROW(store.Decrypt("b", cipher), KeyStoreError);
    cipher[10] ^= 0x40;
    EXPECT_THROW(store.Decrypt("a", cipher), KeyStoreError);
    EXPECT_THROW(store.Decrypt("a", Bytes("short")), KeyStoreError);

    const std::vector<uint8_t> longest(KeyStore::MaxMessageBytes, 'z');
    EXPECT_EQ(store.Decrypt("a", store.Encrypt("a", longest)), longest);
    try {
        store.Encrypt("a", std::vector<uint8_t>(KeyStore::MaxMessageBytes + 1, 'z'));
        ADD_FAILURE();
    } catch (const KeyStoreError& e) {
        EXPECT_NE(std::string(e.what()).find("too long"), std::string::npos) << e.what();
    }
}

}  // namespace key_store_test
