// The bench's steering commands, as varden-bench and the bench window send them: each does what
// it says and answers so; a wrong command, unit or value is refused and changes nothing.
#include <unistd.h>

#include <fstream>

#include "bench_fixture.h"

namespace varden::sim::test {
namespace {

// The status and text bench_command gives for one line.
struct Answer {
    int status;
    std::string text;
};

Answer Command(const std::string& line) {
    // bench_command is given the buffer's size along with it.
    char text[8192];
    const int status = bench_command(line.c_str(), text, sizeof text);
    return {status, text};
}

// The whole status text, compared before and after a command to show that nothing changed.
std::string Status() {
    return Command("status").text;
}

// A file of its own for a description, removed again.
class DescriptionFile {
  public:
    // The process id keeps test processes running at once from sharing a file.
    explicit DescriptionFile(const std::string& text)
        : path_(::testing::TempDir() + "bench_commands_" + std::to_string(getpid()) + ".ini") {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test loads it.
        std::ofstream(path_) << text;
    }
    ~DescriptionFile() { std::remove(path_.c_str()); }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

using BenchCommandsTest = BenchTest;

TEST_F(BenchCommandsTest, EachCommandDoesWhatItSaysAndAnswersSo) {
    // Its led 3 section is what the load case expects to plug in.
    DescriptionFile file("[bench]\ntransmission = 0.5\n[led 3]\n");
    struct Case {
        std::string line;
        const char* answered;
        // Checks the effect through a driver call or bench_get, not through the answer's text.
        bool (*done)();
    };
    const Case cases[] = {
        {"detach meter 0", "meter 0 unplugged", [] { return meter.GetNumDevicesConnected() == 0; }},
        {"silence lamp 0", "lamp 0 has stopped answering",
         [] { return lamp.DeviceActive(0) == 0; }},
        {"attach led 1", "led 1 plugged in", [] { return led.DeviceActive(1) != 0; }},
        {"set lamp 0 iris 35", "lamp 0: iris = 35",
         [] {
             unsigned short level = 0;
             lamp.GetPercentageLevel(0, &level);
             return level == 35;
         }},
        {"set bench transmission 0.25", "bench: transmission = 0.25",
         [] { return MeterWatts() < 0.0075 && MeterWatts() > 0.005; }},
        {"fade lamp 0 1%/week", "fades by 1 % per week",
         [] {
             double rate = 0.0;
             return bench_get(BENCH_LAMP, 0, "fade_per_week", &rate) == 1 && rate == 1.0;
         }},
        {"clock advance 7d", "moved on by 7d",
         [] { return bench_now() == kBenchStart + 7 * 86400.0; }},
        {"load " + file.Path(), "led 3: plugged in", [] { return led.DeviceActive(3) != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts from a freshly described bench, so one case's change cannot satisfy the
        // next.
        Describe("");
        const Answer answer = Command(c.line);
        EXPECT_EQ(answer.status, 0) << answer.text;
        EXPECT_NE(answer.text.find(c.answered), std::string::npos) << answer.text;
        EXPECT_TRUE(c.done());
    }
}

TEST_F(BenchCommandsTest, StatusShowsEveryUnitWithItsStateAndReadings) {
    // The iris, the unplugged LED and the sleeping meter each show in their unit's line of the
    // status.
    Describe("[lamp 0]\niris = 40\n[led 1]\nattached = no\n[meter 0]\nasleep = yes\n");
    const std::string status = Status();
    for (const char* expected :
         {"bench: transmission 0.8, simulated clock 2013-03-14 12:00:00 UTC",
          "lamp 0: plugged in, answering, lamp on, iris 40 %, output 20.", "led 1: unplugged",
          "meter 0: plugged in, answering, asleep, 550 nm"}) {
        EXPECT_NE(status.find(expected), std::string::npos) << expected << "\n" << status;
    }
}

TEST_F(BenchCommandsTest, AWrongCommandUnitOrValueIsRefusedAndChangesNothing) {
    DescriptionFile badLine("[lamp 0]\niris = 20\n[meter 0]\nwavelength = 5000\n");
    const std::string refused[] = {
        "",
        "frobnicate",
        "attach",
        "attach lamp",
        "attach lamp x",
        "attach lamp 254",
        "attach bulb 0",
        "attach lamp 0 now",
        "detach led 7",
        "silence meter 3",
        "set lamp 0 iris 101",
        "set lamp 0 colour red",
        "set lamp 0 iris",
        "set bench transmission 1.5",
        "set bench gravity 1",
        "set bench seed",
        "fade lamp 0 1%/day",
        "fade lamp 0 -1%/week",
        "fade meter 0 1%/week",
        "fault lamp 0 explode",
        "fault meter 0 overheat",
        "fault lamp 0",
        "clock advance",
        "clock advance 7 days",
        "clock advance -1d",
        "clock rewind 1d",
        "load relative.ini",
        "load /nonexistent/bench.ini",
        "load " + badLine.Path(),
    };
    for (const std::string& line : refused) {
        SCOPED_TRACE(line);
        Describe("[led 1]\n");
        const std::string before = Status();
        const Answer answer = Command(line);
        // Status 2 is a refusal, and each one must explain itself.
        EXPECT_EQ(answer.status, 2) << answer.text;
        EXPECT_FALSE(answer.text.empty());
        EXPECT_EQ(Status(), before);
    }
    // A bad line of a description names its place.
    Describe("");
    EXPECT_NE(Command("load " + badLine.Path()).text.find(badLine.Path() + ":4"),
              std::string::npos);
}

TEST_F(BenchCommandsTest, TheClockMovesOnlyWhenTheBenchRunsOnTheSimulatedClock) {
    // On the wall clock an advance is refused with status 2 and says why.
    bench_use_wall_clock();
    const Answer onWallClock = Command("clock advance 1h");
    EXPECT_EQ(onWallClock.status, 2);
    EXPECT_NE(onWallClock.text.find("wall clock"), std::string::npos);

    // A description may start the bench on the simulated clock.
    ASSERT_EQ(bench_load("[bench]\nsimulated_clock = 2026-03-02 08:00:00\n"), 0);
    EXPECT_EQ(Command("clock advance 2h").status, 0);
    EXPECT_NE(Status().find("simulated clock 2026-03-02 10:00:00 UTC"), std::string::npos);
}

}  // namespace
}  // namespace varden::sim::test
