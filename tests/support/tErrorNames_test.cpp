// The error-name table: its size, families, order and ending row.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "support/tErrorNames.h"

namespace {

// Compares only the first strlen(prefix) characters, so a prefix longer than the name fails at the
// name's terminating null.
bool StartsWith(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

TEST(ErrorNameTable, HasItsRowsAndTheEndingPair)
{
    // Each of the kErrorNameCount rows needs a name longer than two characters; the row just past
    // them must be the null name with code 0 that ends the table.
    for (std::size_t i = 0; i < kErrorNameCount; ++i) {
        ASSERT_NE(g_ErrorNames[i].Name, nullptr) << "row " << i + 1;
        EXPECT_GT(std::strlen(g_ErrorNames[i].Name), 2u) << "row " << i + 1;
    }
    EXPECT_EQ(g_ErrorNames[kErrorNameCount].Name, nullptr);
    EXPECT_EQ(g_ErrorNames[kErrorNameCount].Code, 0u);
    // Lookup compares codes with the top bit cleared, so no row's code may come to 0 under the
    // mask 0x7FFFFFFF.
    for (std::size_t i = 0; i < kErrorNameCount; ++i)
        EXPECT_NE(g_ErrorNames[i].Code & 0x7FFFFFFF, 0u) << g_ErrorNames[i].Name << ": the success code has no row";
}

// Rows are numbered from 1, as in the description of the table.
TEST(ErrorNameTable, BlocksStartAndEndWhereExpected)
{
    struct Block {
        std::size_t first, last;
        const char* firstName;
        const char* lastName;
    };
    // Blocks are given as 1-based rows, so row r is g_ErrorNames[r - 1]; the seven blocks cover
    // rows 1 to 985 without a gap.
    const Block blocks[] = {
        {1, 657, "ERROR_INVALID_FUNCTION", "ERROR_RPL_NOT_ALLOWED"},
        {658, 676, "E_UNEXPECTED", "E_ACCESSDENIED"},
        {677, 875, "CO_E_INIT_TLS", "MEM_E_INVALID_SIZE"},
        {876, 891, "DISP_E_UNKNOWNINTERFACE", "DISP_E_NOTACOLLECTION"},
        {892, 916, "TYPE_E_BUFFERTOOSMALL", "TYPE_E_CIRCULARTYPE"},
        {917, 950, "STG_E_INVALIDFUNCTION", "STG_S_CONVERTED"},
        {951, 985, "RPC_E_CALL_REJECTED", "RPC_E_UNEXPECTED"},
    };
    for (const Block& b : blocks) {
        EXPECT_STREQ(g_ErrorNames[b.first - 1].Name, b.firstName);
        EXPECT_STREQ(g_ErrorNames[b.last - 1].Name, b.lastName);
    }
    EXPECT_EQ(g_ErrorNames[0].Code, 1u);
    // Index 657 is row 658, E_UNEXPECTED with 0x8000FFFF; index 984 is row 985, RPC_E_UNEXPECTED
    // with 0x8001FFFF.
    EXPECT_EQ(g_ErrorNames[657].Code, 0x8000FFFFu);
    EXPECT_EQ(g_ErrorNames[984].Code, 0x8001FFFFu);
}

TEST(ErrorNameTable, FamiliesHaveTheirCounts)
{
    auto count = [](std::size_t first, std::size_t last, const char* prefix) {
        int n = 0;
        for (std::size_t i = first - 1; i < last; ++i)
            n += StartsWith(g_ErrorNames[i].Name, prefix) ? 1 : 0;
        return n;
    };
    struct Family {
        std::size_t first, last;
        const char* prefix;
        int expected;
    };
    // In the system block, ERROR_, RPC_S_, EPT_S_ and RPC_X_ give 559 + 80 + 4 + 14 = 657, every
    // row. E_, DISP_E_, TYPE_E_ and RPC_E_ also fill their blocks. STG_E_ leaves one of 34 rows,
    // the closing STG_S_CONVERTED.
    const Family families[] = {
        {1, 657, "ERROR_", 559},  {1, 657, "RPC_S_", 80},   {1, 657, "EPT_S_", 4},     {1, 657, "RPC_X_", 14},
        {658, 676, "E_", 19},     {677, 875, "CO_E_", 38},  {677, 875, "CO_S_", 2},    {677, 875, "OLE_E_", 21},
        {677, 875, "OLE_S_", 5},  {677, 875, "MEM_E_", 3},  {876, 891, "DISP_E_", 16}, {892, 916, "TYPE_E_", 25},
        {917, 950, "STG_E_", 33}, {951, 985, "RPC_E_", 35},
    };
    for (const Family& f : families)
        EXPECT_EQ(count(f.first, f.last, f.prefix), f.expected) << f.prefix;

    // The other families of the component-object block make up the rest of it.
    const char* others[] = {"DV_E_", "DRAGDROP_",  "CLASSFACTORY_", "CLASS_E_", "MARSHAL_",    "DATA_",
                            "VIEW_", "REGDB_",     "CACHE_",        "OLEOBJ_",  "CLIENTSITE_", "INPLACE_",
                            "ENUM_", "CONVERT10_", "CLIPBRD_",      "MK_",      "MEM_E_"};
    int together = 0;
    for (const char* prefix : others)
        together += count(677, 875, prefix);
    // The 199 rows from 677 to 875 hold 66 CO_E_, CO_S_, OLE_E_ and OLE_S_ names, so these
    // prefixes must account for the other 133. MEM_E_ is counted here as well as in the family
    // check above.
    EXPECT_EQ(together, 133);
}

TEST(ErrorNameTable, CommonResultsAppearWithBothValues)
{
    const char* names[] = {"E_NOTIMPL", "E_OUTOFMEMORY", "E_INVALIDARG", "E_NOINTERFACE", "E_POINTER",
                           "E_HANDLE",  "E_ABORT",       "E_FAIL",       "E_ACCESSDENIED"};
    for (std::size_t i = 0; i < 9; ++i) {
        // Index 658 + i is row 659 + i. The first nine E_ rows carry 0x8007 in the upper half for
        // E_OUTOFMEMORY, E_INVALIDARG, E_HANDLE and E_ACCESSDENIED (i = 1, 2, 5, 8), and 0x8000
        // otherwise.
        EXPECT_STREQ(g_ErrorNames[658 + i].Name, names[i]);
        EXPECT_EQ(g_ErrorNames[658 + i].Code & 0xFFFF0000u,
                  i == 1 || i == 2 || i == 5 || i == 8 ? 0x80070000u : 0x80000000u)
            << names[i];
        // The same nine names come again at indexes 667 to 675, with codes 0x80000001 to
        // 0x80000009 in order.
        EXPECT_STREQ(g_ErrorNames[667 + i].Name, names[i]);
        EXPECT_EQ(g_ErrorNames[667 + i].Code, 0x80000001u + i) << names[i];
    }
    EXPECT_EQ(g_ErrorNames[659].Code, 0x8007000Eu); // E_OUTOFMEMORY
}

TEST(ErrorNameTable, SystemCodesRiseInTheirOrderApartFromTheNetworkBlock)
{
    // The system error codes stand in rising order, except that the network names 2202 to 2404
    // come before 1200 in the documentation's order.
    DWORD previous = 0;
    for (std::size_t i = 0; i < 657; ++i) {
        const DWORD code = g_ErrorNames[i].Code;
        // Codes from 2202 to 2404 are skipped wholesale, so they may stand anywhere. Every other
        // code must be strictly greater than the last one checked, which also rules out repeats,
        // and starting from 0 requires the first code to be above 0.
        if (code >= 2202 && code <= 2404)
            continue;
        EXPECT_GT(code, previous) << g_ErrorNames[i].Name;
        previous = code;
    }
    // Names are unique within the system block.
    std::set<std::string> names;
    // insert reports false in .second for a name already seen, which flags a duplicate.
    for (std::size_t i = 0; i < 657; ++i)
        EXPECT_TRUE(names.insert(g_ErrorNames[i].Name).second) << g_ErrorNames[i].Name;
}

} // namespace
