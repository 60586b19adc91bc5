/*
 * Builds the descriptions carried by the AAX exception types: a what text with optional function
 * and line parts appended. Any keeps the three parts together with the composed description. Its
 * moves empty the source. ResultError fills the what part from its result code's description.
 */
#include "Interfaces/AAX_Exception.h"

#include <utility>

namespace AAX
{
namespace Exception
{
std::string ComposeDescription (const std::string& what, const std::string& function, const std::string& line)
{
    // Example: what "bad", function "f" and line "12" give "bad func:f line:12"; an empty part and
    // its label are left out.
    auto description = what;

    if (! function.empty())
        description += " func:" + function;

    if (! line.empty())
        description += " line:" + line;

    return description;
}

//==============================================================================
Any::Any (std::string what, std::string function, std::string line)
    : mWhat (std::move (what)),
      mFunction (std::move (function)),
      mLine (std::move (line)),
      mDescription (ComposeDescription (mWhat, mFunction, mLine))
{
}

// A moved-from std::string is only "valid but unspecified"; the source's texts are
// cleared explicitly so that it is left empty.
Any::Any (Any&& other) noexcept
    : mWhat (std::exchange (other.mWhat, {})),
      mFunction (std::exchange (other.mFunction, {})),
      mLine (std::exchange (other.mLine, {})),
      mDescription (std::exchange (other.mDescription, {}))
{
}

Any& Any::operator= (Any&& other) noexcept
{
    // On a self-move nothing is touched and the texts keep their values.
    if (this != &other)
    {
        mWhat = std::exchange (other.mWhat, {});
        mFunction = std::exchange (other.mFunction, {});
        mLine = std::exchange (other.mLine, {});
        mDescription = std::exchange (other.mDescription, {});
    }

    return *this;
}

//==============================================================================
ResultError::ResultError (AAX_Result code)
    : Any (DescribeResult (code), {}, {}),
      mResultCode (code)
{
}
} // namespace Exception
} // namespace AAX
