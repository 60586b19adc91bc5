#pragma once

#include <string>

#include "AAX_Errors.h"

/** The library's exceptions. They are used only inside the module: every entry point
    catches them and turns them into result codes, so none crosses into the host.
    Both classes move (the source's texts are left empty) and cannot be copied.
*/
namespace AAX
{
namespace Exception
{
    /** The what text, then " func:" and the function text when that is not empty, then
        " line:" and the line text when that is not empty.
    */
    [[nodiscard]] std::string ComposeDescription (const std::string& what,
                                                  const std::string& function,
                                                  const std::string& line);

    /** The library's exception base. Deliberately not a std::exception: handlers that
        catch standard exceptions must not swallow the library's own.
    */
    class Any
    {
    public:
        Any (std::string what, std::string function, std::string line);
        virtual ~Any() = default;

        Any (Any&& other) noexcept;
        Any& operator= (Any&& other) noexcept;

        /** What failed, with the function and line when they are known. */
        [[nodiscard]] const std::string& Description() const noexcept   { return mDescription; }

        std::string mWhat;
        std::string mFunction;
        std::string mLine;
        std::string mDescription;

    private:
        Any (const Any&) = delete;
        Any& operator= (const Any&) = delete;
    };

    /** A result code that was not accepted; its description is the code's DescribeResult. */
    class ResultError  : public Any
    {
    public:
        explicit ResultError (AAX_Result code);

        ResultError (ResultError&& other) noexcept = default;
        ResultError& operator= (ResultError&& other) noexcept = default;

        AAX_Result mResultCode;
    };
} // namespace Exception
} // namespace AAX
