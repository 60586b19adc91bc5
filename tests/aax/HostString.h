#pragma once

#include <string>

#include <gtest/gtest.h>

#include <AAX_IString.h>

/** A string as a host hands it to the plug-in for a name, a value text or an identifier.

    Its two assignment entries are overloads of one name, and compilers disagree on where such
    entries sit in the operation table: a host built by another compiler than the module may
    hold them in the other order. So the plug-in may write only through the text-setting
    entry and read through the size and text entries; either assignment entry fails the test
    and leaves the text as it was.
*/
class HostString  : public AAX_IString
{
public:
    explicit HostString (std::string initialText = "unchanged")  : text (std::move (initialText)) {}

    uint32_t Size() const override           { return static_cast<uint32_t> (text.size()); }
    uint32_t SizeLimit() const override      { return 255u; }
    const char* Get() const override         { return text.c_str(); }
    void Set (const char* newText) override  { text = newText != nullptr ? newText : ""; }

    AAX_IString& operator= (const char*) override
    {
        ADD_FAILURE() << "the assignment entry from text of a host's string was called";
        return *this;
    }

    AAX_IString& operator= (const AAX_IString&) override
    {
        ADD_FAILURE() << "the assignment entry from a string of a host's string was called";
        return *this;
    }

    std::string text;
};
