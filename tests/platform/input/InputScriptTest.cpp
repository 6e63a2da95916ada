/*
 * Tests the reading of input scripts, the JSON files of timed input events that can drive a game
 * run. They check that a valid script parses and survives being written and read again, that each
 * kind of fault raises InputScriptError with a message naming the script, the event and the fault,
 * and that the game stops when given a bad script. InputScript::load takes a path, while parse
 * takes parsed JSON and the name to use in messages, so most faults are tested without files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/input/InputScript.hpp"
#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {

TEST(InputScript, ParsesEventsInBothSpaces) {
    const InputScript s = InputScript::load(std::filesystem::path(BONQUIL_TEST_DATA) / "input/drag.json");
    ASSERT_EQ(s.events.size(), 5u);
    // Events count from 0, so this is the second. The pointer goes down in world units and comes
    // up in screen ones, so one script may mix the two spaces.
    EXPECT_EQ(s.events[1],
              InputScript::Event::pointer(0.2, InputScript::Type::Down, {0, 0}, InputScript::Space::World));
    EXPECT_EQ(s.events[4],
              InputScript::Event::pointer(0.5, InputScript::Type::Up, {600, 500}, InputScript::Space::Screen));
    // The file names no screen size, so the member stays empty.
    EXPECT_FALSE(s.screen);
    EXPECT_EQ(InputScript::parse(s.toJson(), "again").events, s.events) << "what is written reads back the same";
}

TEST(InputScript, MalformedScriptsNameTheFileTheEventAndTheFault) {
    // A valid "down" at 0.5 and a valid "up" at 0.6, used as lead-in for faults that depend on
    // earlier events. After the "down", an event at 0.25 runs backwards in time; the "up" by
    // itself has no press to end.
    const std::string ok = R"({"t": 0.5, "type": "down", "x": 1, "y": 2, "space": "world"})";
    const std::string up = R"({"t": 0.6, "type": "up", "x": 1, "y": 2, "space": "world"})";
    // A script with one fault and a part of the message it must give. The part may stop early, as
    // in "screen" must be {"width": W. Each doc must be valid JSON in itself, since the loop
    // parses it before InputScript sees it and catches InputScriptError alone.
    struct Case {
        std::string doc, message;
    } cases[] = {
        {R"([])", "play.json: expected an object with an \"events\" array"},
        {R"({"events": {}})", "play.json: \"events\" must be an array"},
        {R"({"events": [7]})", "play.json: event 0: expected an object"},
        {R"({"events": [{"type": "down", "x": 1, "y": 2, "space": "world"}]})", "event 0: missing \"t\""},
        {R"({"events": [{"t": "soon", "type": "down", "x": 1, "y": 2, "space": "world"}]})",
         "event 0: \"t\" must be a number, got \"soon\""},
        {R"({"events": [{"t": -1, "type": "down", "x": 1, "y": 2, "space": "world"}]})",
         "event 0: \"t\" must not be negative"},
        {"{\"events\": [" + ok + ", {\"t\": 0.25, \"type\": \"up\", \"x\": 1, \"y\": 2, \"space\": \"world\"}]}",
         "event 1: \"t\" 0.25 is earlier than the event before it"},
        {R"({"events": [{"t": 0, "type": "tap", "x": 1, "y": 2, "space": "world"}]})",
         "event 0: \"type\" must be \"down\", \"move\", \"up\", \"back\", \"wheel\", \"keydown\", \"keyup\", "
         "\"button\" or \"axis\", got \"tap\""},
        {R"({"events": [{"t": 0, "x": 1, "y": 2, "space": "world"}]})", "event 0: missing \"type\""},
        {"{\"events\": [" + ok + ", " + up + R"(, {"t": 1, "type": "move", "x": 1, "space": "screen"}]})",
         "event 2: missing \"y\""},
        {R"({"events": [{"t": 0, "type": "move", "x": [1], "y": 2, "space": "world"}]})",
         "event 0: \"x\" must be a number"},
        {R"({"events": [{"t": 0, "type": "move", "x": 1, "y": 2}]})", "event 0: missing \"space\""},
        {R"({"events": [{"t": 0, "type": "move", "x": 1, "y": 2, "space": "pixels"}]})",
         "event 0: \"space\" must be \"world\" or \"screen\", got \"pixels\""},
        {"{\"events\": [" + ok + ", " + ok + "]}", "event 1: \"down\" while the pointer is already down"},
        {"{\"events\": [" + up + "]}", "event 0: \"up\" while the pointer is not down"},
        {R"({"screen": [1, 2], "events": []})", "\"screen\" must be {\"width\": W, \"height\": H}"},
        {R"({"screen": {"width": "x", "height": 5}, "events": []})", "\"screen\" must be {\"width\": W"},
        {R"({"events": [{"t": 0, "type": "down", "x": 1e300, "y": 2, "space": "world"}]})",
         "event 0: \"x\" must be within a million"},
    };
    for (const Case& c : cases) {
        // Adds the script's text to a failure, as all cases share the same checks.
        SCOPED_TRACE(c.doc);
        try {
            (void)InputScript::parse(nlohmann::json::parse(c.doc), "play.json");
            // Reports the case and goes on to the next one.
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            // The name passed to parse must appear in the message even where the expected part
            // leaves it out.
            EXPECT_NE(std::string(e.what()).find("input script play.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(InputScript, UnreadableFilesAreNamed) {
    test::TempDir dir;
    const auto missing = dir.path() / "none.json";
    EXPECT_THROW(
        {
            try {
                (void)InputScript::load(missing);
            } catch (const InputScriptError& e) {
                // The file was never created. The text is checked in here because EXPECT_THROW
                // tests the type and not the message.
                EXPECT_NE(std::string(e.what()).find("none.json: cannot be opened"), std::string::npos);
                // Passed on so that EXPECT_THROW still sees the exception; swallowing it would
                // fail the test.
                throw;
            }
        },
        InputScriptError);
    const auto broken = dir.path() / "broken.json";
    // The text breaks off inside the array, so it fails as JSON before any rule about events
    // applies. The temporary stream closes at the end of the statement, so the file is complete
    // when load opens it.
    std::ofstream(broken) << R"({"events": [)";
    try {
        (void)InputScript::load(broken);
        ADD_FAILURE() << "accepted";
    } catch (const InputScriptError& e) {
        // The column is left open, so the test doesn't hang on how the parser counts.
        EXPECT_NE(std::string(e.what()).find("broken.json: not valid JSON at line 1, column"), std::string::npos)
            << e.what();
    }
}

TEST(InputScript, AMalformedScriptStopsTheGameWithStatusTwo) {
    test::TempDir dir;
    const std::string script = std::string(BONQUIL_TEST_DATA) + "/input/bad_type.json";
    const test::GameRun r =
        test::runGame({"--headless", "--frames", "5", "--data-dir", (dir.path() / "data").string(), "--input", script});
    // Status 2 sets a bad input script apart from a bad map, for which a headless run ends with 1.
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("bad_type.json: event 1: \"type\" must be"), std::string::npos) << r.output;
}

} // namespace bq
