#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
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

template <typename Proxy>
using MakeProxy = std::function<std::unique_ptr<Proxy> (IACFUnknown*)>;

template <typename Proxy>
std::unique_ptr<Proxy> Construct (IACFUnknown* host)   { return std::make_unique<Proxy> (host); }

/** Builds the proxy over a host granting the listed versions and calls every operation. */
template <typename Proxy>
void Check (const std::vector<Version>& versions,
            const std::vector<Operation<Proxy>>& operations,
            const std::set<size_t>& granted,
            bool releasesOnDestruction = true,
            MakeProxy<Proxy> make = Construct<Proxy>)
{
    ScriptedAax::Host host;
    auto& object = host.AddObject ("host");

    for (size_t i = 0; i < versions.size(); ++i)
        if (granted.count (i) != 0)
            versions[i].script (object.Grant (versions[i].iid, versions[i].name));

    auto proxy = make (object.Unknown());

    // Every version is asked for, in order, whatever the host answers.
    std::vector<std::string> queries;

    for (const auto& call : host.log.calls)
        if (call.entry == 0)
            queries.push_back (ScriptedAax::ArgumentText (call.arguments.at (0)));

    for (size_t i = 0; i < versions.size(); ++i)
        EXPECT_NE (std::find (queries.begin(), queries.end(), ScriptedAax::GuidText (versions[i].iid)), queries.end())
            << versions[i].name << " was not asked for";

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

    EXPECT_EQ (object.References(), releasesOnDestruction ? 0 : heldAfterConstruction);

    // Newest version first: the releases come in the reverse of the version list.
    if (releasesOnDestruction)
    {
        std::vector<std::string> expected;

        for (auto i = versions.size(); i-- > 0;)
            if (granted.count (i) != 0)
                expected.push_back (versions[i].name + " Release");

        EXPECT_EQ (host.log.Texts (true), expected);
    }
}

/** Every operation of a proxy built over no host at all answers its fixed result. */
template <typename Proxy>
void CheckWithoutHost (const std::vector<Operation<Proxy>>& operations, MakeProxy<Proxy> make = Construct<Proxy>)
{
    auto proxy = make (nullptr);

    for (const auto& operation : operations)
        EXPECT_EQ (operation.call (*proxy), operation.fixedResult) << operation.name;
}

/** Every subset of the versions, as single grants plus all and none. */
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
} // namespace ProxyContract
