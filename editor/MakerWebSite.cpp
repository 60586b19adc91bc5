/*
 * Keeps the site address and the page opener in one mutex-guarded static. getAddress and
 * openRootPage read it. ScopedOverride saves the current values, installs its own, and restores
 * the saved ones when destroyed. Because each override restores exactly what it saw, nested
 * overrides must end in reverse order of creation.
 */
#include "MakerWebSite.h"

#include <mutex>

namespace
{
    struct SiteSettings
    {
        std::mutex lock;
        bool overridden = false;
        juce::String address;
        MakerWebSite::PageOpener opener;
    };

    SiteSettings& getSettings()
    {
        static SiteSettings settings;
        return settings;
    }
}

juce::String MakerWebSite::getAddress()
{
    auto& settings = getSettings();
    const std::scoped_lock lock (settings.lock);

    return settings.overridden ? settings.address
                               : juce::String (JucePlugin_ManufacturerWebsite);
}

void MakerWebSite::openRootPage()
{
    // getAddress takes the lock itself, so it runs before the block below.
    const juce::URL rootPage (getAddress());

    PageOpener opener;
    bool overridden = false;

    {
        auto& settings = getSettings();
        const std::scoped_lock lock (settings.lock);
        opener = settings.opener;
        overridden = settings.overridden;
    }

    // An override with a null opener opens nothing.
    if (! overridden)
        rootPage.launchInDefaultBrowser();
    else if (opener != nullptr)
        opener (rootPage);
}

//==============================================================================
MakerWebSite::ScopedOverride::ScopedOverride (const juce::String& address, PageOpener opener)
{
    auto& settings = getSettings();
    const std::scoped_lock lock (settings.lock);

    previousAddress = settings.address;
    previousOpener = settings.opener;
    previousWasOverridden = settings.overridden;

    settings.address = address;
    settings.opener = std::move (opener);
    settings.overridden = true;
}

MakerWebSite::ScopedOverride::~ScopedOverride()
{
    auto& settings = getSettings();
    const std::scoped_lock lock (settings.lock);

    settings.address = previousAddress;
    settings.opener = previousOpener;
    settings.overridden = previousWasOverridden;
}
