#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <variant>
#include <string>
#include <vector>

#include "support/ScriptedAaxHost.h"

/** The contract every versioned host proxy keeps, checked against a scripted host:
    it asks for its versions in order, binds each operation to one entry of one version
    (whose scripted answer, 1000 + entry, comes back unchanged), answers a fixed result when
    that version is missing, and gives back every reference it took.
*/
namespace ProxyContract
{
/** One host interface version: its log name, its identifier and the script of all its
    entries (for a version that extends another, the older entries too, as a host offers
    them), each answering 1000 + its entry number.
*/
struct Version
{
    std::string name;
    AAX_GUID iid;
    std::function<void (ScriptedAax::Interface&)> script;
};

/** One proxy operation: the version (index into the version list) and entry it must reach,
    the arguments the host must see, and what it answers without that version.
*/
template <typename Proxy>
struct Operation
{
    std::string name;
    size_t version;
    int entry;
    std::string arguments;
    int64_t fixedResult;
    std::function<int64_t (Proxy&)> call;
};

struct Options
{
    /** The view container keeps its references when it goes. */
    bool releasesOnDestruction = true;

    /** What the proxy is built over, given the object that grants the versions; that object
        itself unless the proxy reaches its versions another way (through a factory).
    */
    std::function<IACFUnknown* (ScriptedAax::Object&)> present = [] (ScriptedAax::Object& o) { return o.Unknown(); };

    /** The later versions are asked of version 1, so a host without it is asked for no other. */
    bool laterVersionsAskedOfVersion1 = false;

    /** References the proxy gives back after its versions' (the host object it holds). */
    std::vector<std::string> releasedAfterVersions;
};

/** Builds the proxy over a host granting the listed versions and calls every operation. */
template <typename Proxy>
void Check (const std::vector<Version>& versions,
            const std::vector<Operation<Proxy>>& operations,
            const std::set<size_t>& granted,
            const Options& options = {})
{
    ScriptedAax::Host host;
    auto& object = host.AddObject ("host");

    for (size_t i = 0; i < versions.size(); ++i)
        if (granted.count (i) != 0)
            versions[i].script (object.Grant (versions[i].iid, versions[i].name));

    auto proxy = std::make_unique<Proxy> (options.present (object));

    // Every version is asked for, in order, whatever the host answers.
    std::vector<std::string> asked;

    for (const auto& call : host.log.calls)
        for (const auto& argument : call.arguments)
            if (std::holds_alternative<AAX_GUID> (argument))
                asked.push_back (ScriptedAax::ArgumentText (argument));

    auto next = asked.begin();

    for (const auto& version : versions)
    {
        if (options.laterVersionsAskedOfVersion1 && &version != &versions.front() && granted.count (0) == 0)
            break;

        next = std::find (next, asked.end(), ScriptedAax::GuidText (version.iid));
        EXPECT_NE (next, asked.end()) << version.name << " was not asked for in its turn";
    }

    const auto heldAfterConstruction = object.References();
    EXPECT_EQ (heldAfterConstruction, static_cast<int> (granted.size()));

    for (const auto& operation : operations)
    {
        host.log.Clear();
        const auto result = operation.call (*proxy);

        if (granted.count (operation.version) != 0)
        {
            EXPECT_EQ (result, 1000 + operation.entry) << operation.name;
            const std::vector<std::string> expected {
                versions[operation.version].name + " #" + std::to_string (operation.entry) + operation.arguments };
            EXPECT_EQ (host.log.Texts (true), expected) << operation.name;
        }
        else
        {
            EXPECT_EQ (result, operation.fixedResult) << operation.name;
            EXPECT_TRUE (host.log.Texts (true).empty()) << operation.name;
        }
    }

    host.log.Clear();
    proxy.reset();

    EXPECT_EQ (host.References(), options.releasesOnDestruction ? 0 : heldAfterConstruction);

    // Newest version first: the releases come in the reverse of the version list.
    if (options.releasesOnDestruction)
    {
        std::vector<std::string> expected;

        for (auto i = versions.size(); i-- > 0;)
            if (granted.count (i) != 0)
                expected.push_back (versions[i].name + " Release");

        expected.insert (expected.end(), options.releasedAfterVersions.begin(), options.releasedAfterVersions.end());
        EXPECT_EQ (host.log.Texts (true), expected);
    }
}

/** Every operation of a proxy built over no host at all answers its fixed result. */
template <typename Proxy>
void CheckWithoutHost (const std::vector<Operation<Proxy>>& operations)
{
    Proxy proxy (nullptr);

    for (const auto& operation : operations)
        EXPECT_EQ (operation.call (proxy), operation.fixedResult) << operation.name;
}

/** Hosts granting no version, each version alone, and all of them. */
inline std::vector<std::set<size_t>> Grants (size_t numVersions)
{
    std::vector<std::set<size_t>> grants { {} };
    std::set<size_t> all;

    for (size_t i = 0; i < numVersions; ++i)
    {
        grants.push_back ({ i });
        all.insert (i);
    }

    grants.push_back (all);
    return grants;
}

/** Check over each of the hosts. */
template <typename Proxy>
void CheckGrants (const std::vector<std::set<size_t>>& grants,
                  const std::vector<Version>& versions,
                  const std::vector<Operation<Proxy>>& operations,
                  const Options& options = {})
{
    for (const auto& granted : grants)
    {
        SCOPED_TRACE (::testing::PrintToString (granted));
        Check (versions, operations, granted, options);
    }
}

/** Check over every host of Grants. */
template <typename Proxy>
void CheckEveryGrant (const std::vector<Version>& versions,
                      const std::vector<Operation<Proxy>>& operations,
                      const Options& options = {})
{
    CheckGrants (Grants (versions.size()), versions, operations, options);
}
} // namespace ProxyContract
