/*
 * Checks when the controller asks the meter for its calibration due date and that a CSV export
 * opens with that date. The fixture supplies the fake meter, the scripted shell and the call log
 * that the tests count requests in.
 */
#include <gtest/gtest.h>

#include "support/controller_fixture.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

using CalibrationDueTest = ControllerFixture;

TEST_F(CalibrationDueTest, ADateNeverReadIsAskedOnceFromTheMeter) {
    InstallDrivers();
    fake.meter.Attach(0).calDueDate = {10, 7, 27};
    EXPECT_EQ(panel.Parts().MeterCalibrationDue(), (std::array<uint8_t, 3>{10, 7, 27}));
    EXPECT_EQ(panel.Parts().MeterCalibrationDue(), (std::array<uint8_t, 3>{10, 7, 27}));
    // Two reads but one request: the second read is answered from the stored date.
    EXPECT_EQ(log.Count("meter.RequestCalDueDate(0)"), 1);
}

TEST_F(CalibrationDueTest, WithoutAMeterTheDateStaysAsRead) {
    InstallDrivers();
    // With no meter attached the first read gives zeros; a date set afterwards is kept after a
    // meter appears, and the meter is never asked.
    EXPECT_EQ(panel.Parts().MeterCalibrationDue(), (std::array<uint8_t, 3>{0, 0, 0}));
    panel.Parts().Meter().SetCalibrationDueForTesting({1, 2, 3});
    fake.meter.Attach(0).calDueDate = {10, 7, 27};
    EXPECT_EQ(panel.Parts().MeterCalibrationDue(), (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(log.Count("meter.RequestCalDueDate(0)"), 0);
}

TEST_F(CalibrationDueTest, AnExportOpensWithTheMetersDateWhenThePollNeverReadIt) {
    InstallDrivers();
    fake.meter.Attach(0).calDueDate = {10, 7, 27};
    TempFolder folder;
    shell.savePaths.push_back(folder / "log");
    panel.Parts().DataLogMenu().SaveAs();
    const std::string text = ReadFileBytes(folder / "log.csv");
    // The text up to the first CRLF is the due-date line, so saving fetches the meter's date
    // itself.
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "Irvel Calibration Due Date: 10/07/27");
}

}  // namespace
}  // namespace varden::testing
