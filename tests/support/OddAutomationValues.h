#pragma once

#include <limits>

/** What the host tests automate every control with: values that are not numbers, infinite, or
    outside 0 to 1, and what the control holds afterwards. */
namespace oddAutomation
{
    /** A control of the plug-in, by the name a host lists, its identifier (also its attribute
        in the plug-in's state), and the value it is given before an odd one arrives. Enable
        stays on where another control is tried, so that the effect does its work. */
    struct Control
    {
        const char16_t* title;
        const char* id;
        double start;
    };

    inline constexpr Control controls[] {
        { u"Enable", "vmEnable", 1.0 },
        { u"Level", "vmLevel", 0.7 },
        { u"Drive", "vmDrive", 0.4 },
        { u"HPF", "vmHPF", 0.3 },
        { u"Key", "vmKey", 0.2 },
    };

    struct Value
    {
        const char* name;
        double value;
        double shown;    // what the control holds afterwards; NaN: the value it had
    };

    inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    inline constexpr double infinity = std::numeric_limits<double>::infinity();

    inline constexpr Value values[] {
        { "NaN", nan, nan },
        { "negative NaN", -nan, nan },
        { "infinity", infinity, 1.0 },
        { "minus infinity", -infinity, 0.0 },
        { "1.5", 1.5, 1.0 },
        { "-0.5", -0.5, 0.0 },
        { "1e300, infinite as a float", 1.0e300, 1.0 },
        { "-1e300", -1.0e300, 0.0 },
    };
}
