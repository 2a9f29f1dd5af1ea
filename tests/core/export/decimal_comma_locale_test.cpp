// Under a locale with a decimal comma (the C library's, as QApplication sets it from the
// operator's environment) files and the numbers the instruments take still use a full stop.
#include <gtest/gtest.h>

#include <string>

#include "core/controls/command_ids.h"
#include "core/source/entry_parsing.h"
#include "core/source/iris_setting_dialog.h"
#include "core/source/output_power_text.h"
#include "support/controller_fixture.h"
#include "support/decimal_comma_locale.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

class DecimalCommaLocaleTest : public ControllerFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(locale.Active()) << locale.Problem();
        InstallDrivers();
        panel.Parts().Meter().SetCalibrationDueForTesting({1, 2, 3});
    }
    // Runs an export's menu command into a new file and returns the file's text.
    std::string Export(int commandId) {
        const std::string path = temp / ("export" + std::to_string(++exports) + ".csv");
        shell.savePaths = {path};
        panel.OnMenuCommand(commandId);
        return ReadFileBytes(path);
    }

    DecimalCommaLocale locale;
    TempFolder temp;
    int exports = 0;
};

TEST_F(DecimalCommaLocaleTest, ExportsWriteAFullStop) {
    tab.filters = {405};
    tab.magnifications = {10, 40};
    tab.intensityAxis = 50;
    tab.cells = {{{0, 0, 1}, 0.0123f}, {{0, 1, 1}, 0.0456f}};
    EXPECT_NE(Export(kCmdSavePowerSnapshotAs).find("\r\n50%,12.300,45.600,\r\n"),
              std::string::npos);

    tab.dataLog.push_back({0, "2013-03-14 15:17:56", 12.5f, 1, 1234});
    EXPECT_NE(Export(kCmdSaveDataLogAs).find("\r\n2013-03-14 15:17:56,1234,12.500,1\r\n"),
              std::string::npos);

    panel.Parts().Recorder().SetSampleInterval(10);
    panel.Parts().Recorder().RecordForTesting().Create();
    panel.Parts().Recorder().RecordForTesting().samples.Append(StabilitySample{10, 0.5});
    panel.Parts().Recorder().RecordForTesting().samples.Append(StabilitySample{20, -0.25});
    const std::string stability = Export(kCmdSaveStabilityGraphDataAs);
    EXPECT_NE(stability.find("\r\n0.17,"), std::string::npos) << stability;
    EXPECT_NE(stability.find(",0.50\r\n0.33,"), std::string::npos) << stability;
    EXPECT_NE(stability.find(",-0.25\r\n"), std::string::npos) << stability;
}

// What the operator types is read with a full stop, and the lamp's output power that the
// status bar shows (and the operator may type back) is written with one.
TEST_F(DecimalCommaLocaleTest, TypedEntriesAndThePowerTextUseAFullStop) {
    struct Case {
        const char* typed;
        double value;
    };
    for (Case c : {Case{"12.5", 12.5}, Case{" -0.25e1", -2.5}, Case{"12,5", 12.0}}) {
        EXPECT_EQ(ParseLeadingDecimal(c.typed), c.value) << c.typed;
    }
    IrisSettingDialog dialog;
    dialog.calibrationHours = 1;
    dialog.powerFactor = 10000;
    dialog.TakePower("12.345");
    EXPECT_EQ(dialog.power, 12345);

    EXPECT_EQ(OutputPowerPaneText(12345, 10000), "12.345mW");
    EXPECT_EQ(OutputPowerPaneText(1234, 1000), "12.3mW");
    EXPECT_EQ(OutputPowerPaneText(12500, 1), "1.25W");
}

}  // namespace
}  // namespace varden::testing
