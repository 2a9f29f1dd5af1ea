// Pages show only what an instrument has said: with a unit missing at start its pages stay
// greyed until it is plugged in.
#include <gtest/gtest.h>

#include <array>

#include "bench_panel.h"

namespace varden::testing {
namespace {

using Pages = std::array<bool, 6>;  // power, meter, dates, data log, snapshot, stability

// Reads the tab panel's first six tabs by index, so entry 0 is the power page and entry 5 the
// stability page, in the order of the Pages alias.
Pages EnabledPages(BenchPanel& p) {
    Pages enabled{};
    for (int page = 0; page < 6; ++page) {
        enabled[static_cast<std::size_t>(page)] = p.window.TabPanel().isTabEnabled(page);
    }
    return enabled;
}

class PagesAtStartTest : public ::testing::Test {
  protected:
    void SetUp() override { bench_use_simulated_clock(1363262400.0); }
    void TearDown() override { bench_load(""); }
};

TEST_F(PagesAtStartTest, EachInstrumentsPagesWaitForIt) {
    constexpr bool y = true;
    constexpr bool n = false;
    struct Case {
        const char* name;
        const char* bench;
        Pages enabled;
    };
    // The cases expect that a source, lamp or LED, enables only the stability page, and that the
    // meter enables the other five.
    const Case cases[] = {
        {"nothing attached", "[lamp 0]\nattached = no\n[meter 0]\nattached = no\n",
         {n, n, n, n, n, n}},
        {"lamp alone", "[meter 0]\nattached = no\n", {n, n, n, n, n, y}},
        {"meter alone", "[lamp 0]\nattached = no\n", {y, y, y, y, y, n}},
        {"LED alone", "[lamp 0]\nattached = no\n[led 0]\n[meter 0]\nattached = no\n",
         {n, n, n, n, n, y}},
        {"everything", "[led 0]\n", {y, y, y, y, y, y}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(bench_load(c.bench), 0);
        // A fresh panel is built for each case after its bench is loaded, so no state from one
        // case carries into the next.
        BenchPanel p;
        p.Ticks(3);
        EXPECT_EQ(EnabledPages(p), c.enabled);
    }
}

TEST_F(PagesAtStartTest, AMeterPluggedInLaterEnablesItsPages) {
    ASSERT_EQ(bench_load("[meter 0]\nattached = no\n"), 0);
    BenchPanel p;
    p.Ticks(3);
    // Tab 0 is the power page, one of the meter's pages, so it stays greyed while the meter is
    // unplugged.
    EXPECT_FALSE(p.window.TabPanel().isTabEnabled(0));
    ASSERT_EQ(bench_attach(BENCH_METER, 0), 1);
    p.Ticks(3);
    // The lamp, attached by default, already enables the stability page, so once the meter is
    // attached all six tabs are enabled.
    EXPECT_EQ(EnabledPages(p), (Pages{true, true, true, true, true, true}));
}

}  // namespace
}  // namespace varden::testing
