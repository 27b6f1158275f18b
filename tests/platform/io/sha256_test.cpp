#include "platform/io/sha256.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tarvenza {
namespace {

using test::TempDir;

const std::string EMPTY = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const std::string ABC = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string MILLION_A = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";

TEST(Sha256, KnownVectors) {
    EXPECT_EQ(Sha256::hex(""), EMPTY);
    EXPECT_EQ(Sha256::hex("abc"), ABC);
    EXPECT_EQ(Sha256::hex(std::string(1000000, 'a')), MILLION_A);
}

TEST(Sha256, ChunksGiveTheSameDigestAndTheHasherStartsOver) {
    Sha256 hasher;
    for (int i = 0; i < 1000; ++i) hasher.update(std::string(999, 'a'));
    hasher.update(std::string(1000, 'a'));
    EXPECT_EQ(hasher.finish_hex(), MILLION_A);
    hasher.update("abc");
    EXPECT_EQ(hasher.finish_hex(), ABC);
}

TEST(Sha256, OfAFile) {
    TempDir tmp;
    EXPECT_EQ(sha256_file_hex(tmp.write("small.pck", std::string(1000000, 'a'))), MILLION_A);
    // Several read chunks and a part of one, with no two chunks alike, so a digest of only
    // some of them (or of one of them twice) cannot match.
    std::string pack;
    for (std::size_t i = 0; pack.size() < (std::size_t{3} << 20) + 7; ++i)
        pack += std::to_string(i) + ',';
    EXPECT_EQ(sha256_file_hex(tmp.write("pack.pck", pack)), Sha256::hex(pack));
    EXPECT_EQ(sha256_file_hex(tmp.write("empty.pck", "")), EMPTY);
    EXPECT_FALSE(sha256_file_hex(tmp / "missing.pck"));
    EXPECT_FALSE(sha256_file_hex(tmp.path()));
}

}  // namespace
}  // namespace tarvenza
