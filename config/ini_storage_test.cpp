// The index behind a document's sections and a section's pairs. Its callers hand it each
// key's hash, so these tests choose the hashes themselves: the index must stay right for
// whatever the hash function gives, collisions and full clusters included.
#include "config/ini_storage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace {

using Index = IniIndex<IniPair>;

// Stores key under hash, as SetValue does; the pair lives in `pairs`, which keeps its
// addresses while it grows at the back.
void Add(Index& index, std::deque<IniPair>& pairs, std::string_view key, std::uint32_t hash) {
    Index::Slot& slot = index.Locate(key, hash);
    EXPECT_EQ(slot.entry, nullptr) << key << " is new, so Locate must give a free slot";
    pairs.push_back({key, {}});
    index.Fill(slot, &pairs.back(), hash);
}

// The key of the entry Find gives for key, or "(none)".
std::string FoundKey(const Index& index, std::string_view key, std::uint32_t hash) {
    const IniPair* found = index.Find(key, hash);
    return found == nullptr ? "(none)" : std::string(found->key);
}

// A key equal in length to a stored one, under the same hash, is a different key. The
// plug-in's own name is among them: a 9-byte key sharing the hash of "UseJiggle" must not
// answer for it, nor the other way round.
TEST(IniIndex, KeysOfOneLengthUnderOneHashStayApart) {
    const struct {
        std::string_view stored;
        std::string_view other;
    } cases[] = {
        {"UseJiggle", "UseJigglf"},                  // the last byte differs
        {"UseJiggle", "usejiggle"},                  // letter case only
        {"UseJiggle", "XXXXXXXXX"},                  // no byte alike
        {"Vessa Alt Costume", "Vessa Alt Costumf"},  // the plug-in's section
        {"a", "b"},                                  // one byte
    };
    for (const auto& c : cases) {
        for (const std::uint32_t hash : {0u, 0x9E3779B9u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(std::string(c.stored) + " / " + std::string(c.other));
            Index index;
            std::deque<IniPair> pairs;
            Add(index, pairs, c.stored, hash);
            EXPECT_EQ(FoundKey(index, c.other, hash), "(none)");

            Add(index, pairs, c.other, hash);
            EXPECT_EQ(index.Count(), 2u);
            EXPECT_EQ(FoundKey(index, c.stored, hash), c.stored);
            EXPECT_EQ(FoundKey(index, c.other, hash), c.other);
        }
    }
}

}  // namespace
