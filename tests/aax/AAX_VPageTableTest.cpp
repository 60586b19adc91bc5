/*
 * Checks through the shared proxy contract that the page-table proxy binds each of its seventeen
 * argument-free operations to one entry of one host version. With no host, or without the
 * operation's version, each operation answers -20009. With its version granted, it returns the
 * scripted 1000 + entry and the host log shows exactly that one call.
 */
#include <AAX_Errors.h>
#include <AAX_VPageTable.h>

#include "ProxyContract.h"

namespace
{
void scriptVersion1 (ScriptedAax::Interface& i)
{
    i.Answer<3> (1003).Answer<4> (1004).Answer<5> (1005).Answer<6> (1006).Answer<7> (1007)
     .Answer<8> (1008).Answer<9> (1009).Answer<10> (1010).Answer<11> (1011);
}

void scriptVersion2 (ScriptedAax::Interface& i)
{
    // Version 2 offers version 1's entries again, as a host would, so a host granting version 2
    // alone still answers entries 3 to 11; the contract checks that version-1 operations then
    // answer -20009 without calling it.
    scriptVersion1 (i);
    i.Answer<12> (1012).Answer<13> (1013).Answer<14> (1014).Answer<15> (1015)
     .Answer<16> (1016).Answer<17> (1017).Answer<18> (1018).Answer<19> (1019);
}

const std::vector<ProxyContract::Version> versions {
    { "table v1", AAX::GuidFromText ("33C9E5BE-1CE3-4085-91A7-09D6F8EE4B64"), scriptVersion1 },
    { "table v2", AAX::GuidFromText ("D0F25D1B-9C5B-4D2E-8F1F-45BC934732F7"), scriptVersion2 },
};

using Table = AAX_VPageTable;
using HostOp = AAX_Result (Table::*)();

/** HostOpA to HostOpQ in slot order: the first nine on version 1 (entries 3 to 11), the
    other eight on version 2 (entries 12 to 19).
*/
std::vector<ProxyContract::Operation<Table>> makeOperations()
{
    const HostOp hostOps[] = { &Table::HostOpA, &Table::HostOpB, &Table::HostOpC, &Table::HostOpD, &Table::HostOpE,
                               &Table::HostOpF, &Table::HostOpG, &Table::HostOpH, &Table::HostOpI, &Table::HostOpJ,
                               &Table::HostOpK, &Table::HostOpL, &Table::HostOpM, &Table::HostOpN, &Table::HostOpO,
                               &Table::HostOpP, &Table::HostOpQ };

    std::vector<ProxyContract::Operation<Table>> operations;

    for (int slot = 0; slot < 17; ++slot)
    {
        const auto hostOp = hostOps[slot];
        // Slot 9 gives the name HostOpJ, version index 1 and entry 12, so on a host granting
        // version 2 it must answer 1012 and log "table v2 #12()".
        operations.push_back ({ std::string ("HostOp") + static_cast<char> ('A' + slot),
                                slot < 9 ? 0u : 1u, 3 + slot, "()", -20009,
                                [hostOp] (Table& t) { return (t.*hostOp)(); } });
    }

    return operations;
}

TEST (AAX_VPageTable, WithoutATableEveryOperationAnswersUnimplemented)
{
    ProxyContract::CheckWithoutHost (makeOperations());
}

TEST (AAX_VPageTable, OperationsReachTheirEntriesOnTheirVersion)
{
    ProxyContract::CheckEveryGrant (versions, makeOperations());
}
} // namespace
