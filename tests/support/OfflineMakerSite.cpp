#include <gtest/gtest.h>

#include "MakerWebSite.h"

#include <memory>

namespace
{
    /** Tests never reach the internet: unless a test points the editor at a server of its
        own, the maker's site is a closed port on this machine and pages open nowhere. */
    class OfflineMakerSite : public ::testing::Environment
    {
    public:
        void SetUp() override       { offline = std::make_unique<MakerWebSite::ScopedOverride> ("http://127.0.0.1:1", nullptr); }
        void TearDown() override    { offline.reset(); }

    private:
        std::unique_ptr<MakerWebSite::ScopedOverride> offline;
    };

    [[maybe_unused]] auto* const offlineMakerSite = ::testing::AddGlobalTestEnvironment (new OfflineMakerSite());
}
