#pragma once

#include "SubSynthEngine.h"

#include <array>
#include <vector>

/** Every double an engine keeps between samples, for the tests that inspect its whole state. */
namespace engineState
{
    /** The scalar members' names, in the order scalars() gives their values. */
    inline constexpr const char* scalarNames[] { "envelope", "envelopeRate", "attackCoeff", "releaseCoeff",
                                                 "lowPassStage1", "lowPassStage2", "denormalOffset",
                                                 "limiterGainDb", "limiterPeakDb", "limiterAttackCoeff",
                                                 "limiterReleaseCoeff", "limiterRate" };

    /** The scalar members, in declaration order. */
    inline std::vector<double> scalars (const SubSynthEngine& e)
    {
        return { e.envelope, e.envelopeRate, e.attackCoeff, e.releaseCoeff,
                 e.lowPassStage1, e.lowPassStage2, e.denormalOffset,
                 e.limiterGainDb, e.limiterPeakDb, e.limiterAttackCoeff,
                 e.limiterReleaseCoeff, e.limiterRate };
    }

    /** The filter arrays: coefficients b0, b1, b2, a1, a2, then states x1, x2, y1, y2. */
    inline std::vector<const std::array<double, SubSynthEngine::numFilterSlots>*> arrays (const SubSynthEngine& e)
    {
        return { &e.b0, &e.b1, &e.b2, &e.a1, &e.a2, &e.x1, &e.x2, &e.y1, &e.y2 };
    }
}
