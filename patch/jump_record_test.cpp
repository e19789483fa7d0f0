#include "patch/jump_record.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/case_names.h"

namespace patch {
namespace {

struct JumpCase {
    const char* what;
    host::Address site;
    host::Address target;
    JumpRecord expected;
};

// Names the case in test listings and failures instead of dumping its bytes.
void PrintTo(const JumpCase& c, std::ostream* os) {
    *os << c.what;
}

class JumpRecordTest : public testing::TestWithParam<JumpCase> {};

TEST_P(JumpRecordTest, EncodesDisplacementFromEndOfRecord) {
    const JumpCase& c = GetParam();
    EXPECT_EQ(MakeJumpRecord(c.site, c.target), c.expected) << c.what;
    EXPECT_EQ(JumpRecordTarget(c.site, c.expected), c.target) << c.what;
    EXPECT_EQ(JumpTargetInCode(c.site, c.expected), c.target) << c.what;
}

// Code read back that holds no whole jump record has no target, whatever follows.
TEST(JumpTargetInCode, FindsNoneInOtherCodeOrTooFewBytes) {
    const std::uint8_t callRel32[] = {0xE8, 0x10, 0, 0, 0};
    const std::uint8_t fourBytesOfJump[] = {0xE9, 0x10, 0, 0};
    const std::uint8_t jumpAndMore[] = {0xE9, 0x10, 0, 0, 0, 0xCC};
    EXPECT_EQ(JumpTargetInCode(0x1000, callRel32), std::nullopt);
    EXPECT_EQ(JumpTargetInCode(0x1000, fourBytesOfJump), std::nullopt);
    EXPECT_EQ(JumpTargetInCode(0x1000, std::span<const std::uint8_t>{}), std::nullopt);
    EXPECT_EQ(JumpTargetInCode(0x1000, jumpAndMore), host::Address{0x1000 + 5 + 0x10});
}

constexpr host::Address kSite = host::kCostumeLoadSite;

INSTANTIATE_TEST_SUITE_P(
    Displacements, JumpRecordTest,
    testing::Values(
        JumpCase{"target right after the record", kSite, kSite + 5, {0xE9, 0, 0, 0, 0}},
        JumpCase{"16 bytes beyond the record", kSite, kSite + 5 + 16, {0xE9, 0x10, 0, 0, 0}},
        JumpCase{
            "one byte below the record's end", kSite, kSite + 4, {0xE9, 0xFF, 0xFF, 0xFF, 0xFF}},
        JumpCase{"backwards onto the site itself", kSite, kSite, {0xE9, 0xFB, 0xFF, 0xFF, 0xFF}},
        JumpCase{"far forward, little-endian byte order",
                 0x00001000,
                 0x12345678 + 0x00001005,
                 {0xE9, 0x78, 0x56, 0x34, 0x12}},
        JumpCase{"target below address zero wraps modulo 2^32",
                 0x00000010,
                 0xFFFFFFF0,
                 {0xE9, 0xDB, 0xFF, 0xFF, 0xFF}},
        JumpCase{"site near the top of the address space wraps forward",
                 0xFFFFFFF0,
                 0x00000010,
                 {0xE9, 0x1B, 0x00, 0x00, 0x00}}),
    test_support::NameFromWhat());

}  // namespace
}  // namespace patch
