// The tunable the programs restart with: added to whatever the user set, never over their own
// word on huge pages (so a restarted program, which has it, does not restart again).
#include <gtest/gtest.h>

#include "platform/huge_pages.h"

namespace {

TEST(HugePages, TunableIsAddedOnceAndTheUsersOwnSettingStands)
{
    struct Case {
        const char* present;
        const char* wanted;
    };
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=1", ""},
        {"glibc.malloc.hugetlb=0", ""},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tunablesWithHugePages(c.present), c.wanted) << (c.present ? c.present : "(unset)");
}

} // namespace
