/*
 * Checks how the host turns native arguments into UTF-8 texts: the program name is dropped,
 * invalid text becomes empty and long text is cut.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

using varnoq::host::commandLineArguments;
using varnoq::host::utf8FromNative;

TEST(CommandLine, ArgumentsAfterTheProgramNameStayUtf8)
{
    // argc is 4 without the closing null, so three arguments remain.
    const char* argv[] = {"varnoq", "--flag", "Toko Ünïcode", "kopi ☕", nullptr};
    const std::vector<std::string> args = commandLineArguments(4, argv);
    EXPECT_EQ(args, (std::vector<std::string>{"--flag", "Toko Ünïcode", "kopi ☕"}));
}

TEST(CommandLine, TextThatIsNotValidBecomesEmpty)
{
    // One broken sequence empties the whole text: "half " is lost along with its unfinished \xc3.
    struct Case {
        const char* input;
        std::string expected;
    } cases[] = {
        {"plain", "plain"},
        {"\xff\xfe", ""},
        {"half \xc3", ""},
        {"\xed\xa0\x80", ""}, // a lone surrogate encoded in UTF-8
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8FromNative(c.input), c.expected) << (c.input ? c.input : "(null)");
}

TEST(CommandLine, OnlyTheProgramNameGivesNoArguments)
{
    const char* argv[] = {"varnoq", nullptr};
    EXPECT_TRUE(commandLineArguments(1, argv).empty());
    // With a count of zero, argv may be null.
    EXPECT_TRUE(commandLineArguments(0, nullptr).empty());
}

TEST(CommandLine, OverlongArgumentIsCut)
{
    // Each 'a' is one byte, so the result's size equals the limit exactly.
    const std::string longText(40000, 'a');
    EXPECT_EQ(utf8FromNative(longText.c_str()).size(), size_t(varnoq::host::kMaxArgumentUnits));
}
