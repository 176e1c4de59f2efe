/*
 * Checks that the log level decides what reaches standard error while the sink still receives each
 * line, and which level names are accepted. The first test changes the shared sink and level, so
 * it saves the level and puts it back before its last check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

// Standard error gets warnings and errors unless the level says otherwise; the sink gets all.
TEST(LogTest, LevelsFilterStandardErrorButNotTheSink) {
    std::vector<std::string> seen;
    cw::setLogSink([&seen](const std::string& line) { seen.push_back(line); });
    const cw::LogLevel before = cw::getLogLevel();

    cw::setLogLevel(cw::LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    cw::log("trace %d", 1);
    cw::logWarning("warning %d", 2);
    cw::logError("error %d", 3);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "warning 2\nerror 3\n");

    cw::setLogLevel(cw::LogLevel::Debug);
    ::testing::internal::CaptureStderr();
    cw::log("trace %d", 4);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "trace 4\n");

    cw::setLogLevel(before);
    // The sink holds a reference to the local seen, so it has to be removed before seen goes out
    // of scope.
    cw::setLogSink({});
    EXPECT_EQ(seen, (std::vector<std::string>{"trace 1", "warning 2", "error 3", "trace 4"}));
}

TEST(LogTest, LevelNames) {
    struct Case {
        const char* text;
        bool ok;
        cw::LogLevel level;
    };
    const Case cases[] = {
        {"debug", true, cw::LogLevel::Debug},  {"INFO", true, cw::LogLevel::Info},
        {"warn", true, cw::LogLevel::Warning}, {"Warning", true, cw::LogLevel::Warning},
        {"error", true, cw::LogLevel::Error},  {"verbose", false, cw::LogLevel::Error},
        {"", false, cw::LogLevel::Error}};
    for (const Case& c : cases) {
        // Refused names list Error, the starting value, so those rows expect got to come back as
        // Error.
        cw::LogLevel got = cw::LogLevel::Error;
        EXPECT_EQ(cw::parseLogLevel(c.text, got), c.ok) << c.text;
        EXPECT_EQ(got, c.level) << c.text;
    }
}

}  // namespace
