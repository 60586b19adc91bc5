/*
 * Wraps a std::string as the string type passed to and from the host, and treats a null text as
 * empty on every way in. Construction, Set and both text assignments go through textOrEmpty, so
 * the content never comes from a null pointer. AppendFixedNumber and ParseDouble use the classic
 * locale, so numbers format and parse the same whatever the process locale is.
 */
#include "Interfaces/AAX_CString.h"

#include <locale>
#include <sstream>

namespace
{
    // Nothing enforces this size; it is what the string reports to the host.
    constexpr uint32_t sizeLimit = 0xFFFFFFFEu;

    // Building a std::string from a null pointer is undefined, so each entry point sends its text
    // through here first.
    std::string textOrEmpty (const char* text)
    {
        return text != nullptr ? std::string (text) : std::string();
    }
}

AAX_CString::AAX_CString (const char* text)
    : mContent (textOrEmpty (text))
{
}

AAX_CString::AAX_CString (const AAX_IString& other)
    : mContent (textOrEmpty (other.Get()))
{
}

#if AAX_ONE_DESTRUCTOR_ENTRY
void* AAX_CString::DeletingDestructor (unsigned int flags)
{
    if ((flags & 1u) != 0)
        delete this;
    else
        this->~AAX_CString();

    return this;
}
#endif

//==============================================================================
uint32_t AAX_CString::Size() const
{
    return static_cast<uint32_t> (mContent.size());
}

uint32_t AAX_CString::SizeLimit() const
{
    return sizeLimit;
}

const char* AAX_CString::Get() const
{
    // The pointer stays valid only until the content next changes.
    return mContent.c_str();
}

void AAX_CString::Set (const char* text)
{
    mContent = textOrEmpty (text);
}

AAX_CString& AAX_CString::operator= (const char* text)
{
    Set (text);
    return *this;
}

AAX_CString& AAX_CString::operator= (const AAX_IString& other)
{
    // The other may be this string: take a copy of its text before replacing the content.
    mContent = textOrEmpty (other.Get());
    return *this;
}

AAX_CString& AAX_CString::operator= (const AAX_CString& other)
{
    if (this != &other)
        mContent = other.mContent;

    return *this;
}

//==============================================================================
void AAX_CString::Clear() noexcept
{
    mContent.clear();
}

void AAX_CString::Erase (uint32_t position, uint32_t count)
{
    // std::string::erase throws std::out_of_range when position is past the end; a count that runs
    // past the end erases up to the end.
    mContent.erase (position, count);
}

void AAX_CString::AppendFixedNumber (double value)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    // Fixed notation with precision 3 gives three decimals: 2.5 appends "2.500", and -0.0004
    // appends "-0.000".
    stream.setf (std::ios_base::fixed, std::ios_base::floatfield);
    stream.precision (3);
    stream << value;
    mContent += stream.str();
}

bool AAX_CString::ParseDouble (double* out) const
{
    if (out == nullptr)
        return false;

    std::istringstream stream (mContent);
    stream.imbue (std::locale::classic());

    double value = 0.0;
    // Only a leading number is read: "1.5dB" gives 1.5 and succeeds, while "dB" fails and yields
    // 0.
    stream >> value;

    const auto succeeded = ! stream.fail();
    *out = succeeded ? value : 0.0;
    return succeeded;
}

bool AAX_CString::operator== (const char* text) const
{
    // A null text compares equal to empty content, which matches how a null text is stored.
    return text != nullptr ? mContent == text : mContent.empty();
}
