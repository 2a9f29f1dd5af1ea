// Closing the window with captures or a downloaded data log not yet in a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/controller_fixture.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

namespace fs = std::filesystem;

struct Table {
    const char* name;
    std::string question;
    void (*fill)(ControllerHarness&);
};

const Table kTables[] = {
    {"captures",
     "shell.ShowMessage(The Power Snapshot captures have not been saved. Do you want to save "
     "them before closing?|Orvane ovata)",
     [](ControllerHarness& h) { h.panel.Parts().Capture().CaptureCell(0, 0, 0); }},
    {"data log",
     "shell.ShowMessage(The downloaded data log has not been saved. Do you want to save it "
     "before closing?|Orvane ovata)",
     [](ControllerHarness& h) {
         h.tab.AddDataLogRow(0, "2013-03-14 15:17:05", 12.5f, 1, 1234);
         h.panel.Parts().DataLog().SetHeldForTesting(
             true, true);  // as a download that read rows leaves it
     }},
};

// The window closes only once the table is in a file or the operator let it go; a saved table
// asks nothing more.
TEST(ClosingTablesTest, UnsavedTableIsOfferedForSavingBeforeClosing) {
    struct Case {
        const char* name;
        MessageAnswer answer;
        bool fileChosen;
        bool closes;
    };
    const Case cases[] = {
        {"Cancel", MessageAnswer::Cancel, false, false},
        {"No", MessageAnswer::No, false, true},
        {"Yes saved", MessageAnswer::Yes, true, true},
        {"Yes but the file dialog cancelled", MessageAnswer::Yes, false, false},
    };
    for (const Table& table : kTables) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(table.name) + ": " + c.name);
            ControllerHarness h;
            TempFolder folder;
            const fs::path path = folder.Path() / "table.csv";
            table.fill(h);
            h.log.Clear();
            h.shell.messageAnswers = {c.answer};
            if (c.fileChosen) {
                h.shell.savePaths = {path.string()};
            }
            EXPECT_EQ(h.panel.OnCloseRequested(), c.closes);
            EXPECT_EQ(h.log.Matching({"shell.ShowMessage"}),
                      std::vector<std::string>{table.question});
            EXPECT_EQ(fs::exists(path), c.fileChosen);
            if (c.fileChosen) {
                h.log.Clear();
                EXPECT_TRUE(h.panel.OnCloseRequested());
                EXPECT_FALSE(h.log.Contains(table.question));
            }
        }
    }
}

// Ending on a signal nobody can answer: each unsaved table is written beside the profile.
TEST(ClosingTablesTest, ASignalWritesEachUnsavedTableAsideAndClosesWithoutAsking) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.name);
        ControllerHarness h;
        TempFolder folder;
        table.fill(h);
        h.log.Clear();
        const std::string report = h.panel.SaveUnsavedOnTermination(folder.Path().string());
        EXPECT_NE(report.find(" was saved to " + folder.Path().string()), std::string::npos)
            << report;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()),
                  1);
        EXPECT_TRUE(h.panel.OnCloseRequested());
        EXPECT_FALSE(h.log.Contains(table.question));
    }
}

}  // namespace
}  // namespace varden::testing
