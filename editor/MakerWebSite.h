#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/**
    The maker's web site as the editor uses it: the address that the update query goes to
    and the root page that the new-version question opens.

    Both are compiled in. Tests put a ScopedOverride in place so that no query ever leaves
    the machine and no browser is started.
*/
class MakerWebSite
{
public:
    using PageOpener = std::function<void (const juce::URL&)>;

    /** The site's address without a trailing slash ("https://..."). Any thread. */
    [[nodiscard]] static juce::String getAddress();

    /** Opens the site's root page in the default browser. A browser that fails to start is
        not reported. Message thread. */
    static void openRootPage();

    //==============================================================================
    /** Replaces the address and the way pages are opened for as long as it exists. Overrides
        nest: destroying one brings back what was in force before it. */
    class ScopedOverride
    {
    public:
        ScopedOverride (const juce::String& address, PageOpener opener);
        ~ScopedOverride();

    private:
        juce::String previousAddress;
        PageOpener previousOpener;
        bool previousWasOverridden = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopedOverride)
    };
};
