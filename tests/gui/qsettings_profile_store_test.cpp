// The profile store on its INI file: what the panel writes comes back unchanged, and a value
// edited by hand reads as the text its user wrote.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/app/control_panel.h"
#include "gui/qsettings_profile_store.h"
#include "support/call_log.h"
#include "support/decimal_comma_locale.h"
#include "support/fake_clock.h"
#include "support/fake_instruments.h"
#include "support/fake_library_loader.h"
#include "support/recording_controls.h"
#include "support/scripted_shell.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

// Gives each test its own profile file in a fresh temporary folder.
class ProfileStoreTest : public ::testing::Test {
  protected:
    QString File() const { return QString::fromStdString(path); }
    // Writes raw bytes, so a test controls line ends and encoding exactly as a hand edit would
    // leave them.
    void WriteFile(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }

    TempFolder temp;
    // Built from temp, so temp must stay declared above it: members are initialised in declaration
    // order.
    const std::string path = temp / "profile.conf";
};

TEST_F(ProfileStoreTest, ValuesTheProgramWritesReadBackUnchanged) {
    // As for an operator whose locale writes numbers with a decimal comma.
    DecimalCommaLocale locale;
    // Without the decimal-comma locale the test stops with the reason instead of passing
    // unchecked.
    ASSERT_TRUE(locale.Active()) << locale.Problem();
    // Each text holds something an INI writer may quote, escape or trim: commas, quotes,
    // backslashes, edge whitespace, comment and section markers, a line break, the empty string
    // and non-ASCII characters.
    const std::string texts[] = {"Low",          "Low, dim",      "5\" lens",    "C:\\temp\\x41",
                                 " lead",        "trail\t",       "a;b=c",       "\"quoted\"",
                                 "\"",           "line\r\nbreak", "@at",         "",
                                 "Grün ☀ 10 µW", "[Intensity]",   "# not a note"};
    // 4294967296 is 2^32, beyond 32 bits, so the store must keep the value whole.
    const long long numbers[] = {425, -1, 0, 4294967296LL};
    {
        // This store lives only in the block, so it is gone before the second store opens the same
        // file.
        QSettingsProfileStore store(File());
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            store.WriteString("Intensity", "Label" + std::to_string(i + 1), texts[i]);
        }
        for (std::size_t i = 0; i < std::size(numbers); ++i) {
            store.WriteInt("Filters", "Filter" + std::to_string(i + 1) + "Label", numbers[i]);
        }
        store.WriteString("Intensity", "Gone", "soon");
        // Writing then deleting checks that DeleteValue leaves the key absent, so the read below
        // gives nullopt.
        store.DeleteValue("Intensity", "Gone");
    }
    QSettingsProfileStore store(File());
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(store.ReadString("Intensity", "Label" + std::to_string(i + 1)), texts[i]);
    }
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        EXPECT_EQ(store.ReadInt("Filters", "Filter" + std::to_string(i + 1) + "Label"), numbers[i]);
    }
    EXPECT_EQ(store.ReadString("Intensity", "Gone"), std::nullopt);
    // A plain value is stored as it stands, so the file stays easy to edit by hand.
    const std::string file = ReadFileBytes(path);
    // The "\n" on both sides match a whole line, so any quoted or escaped form of the value fails.
    EXPECT_NE(file.find("\nLabel2=Low, dim\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\nFilter1Label=425\n"), std::string::npos) << file;
}

TEST_F(ProfileStoreTest, HandEditedValuesReadAsWritten) {
    // Mixes CRLF and LF endings, escaped leading bytes with a note, spaces around "=" and values,
    // quoted values and integer keys holding non-integers.
    WriteFile(
        "\xEF\xBB\xBF; edited by hand\r\n"
        "[Intensity]\r\n"
        "Label1=Low, dim\r\n"
        "Label2=5\" lens\r\n"
        "Label3 =  C:\\temp  \r\n"
        "Label4=a;b, c\r\n"
        "Label5=Grün ☀\r\n"
        "Label6=\"quoted, as older profiles hold it\"\r\n"
        "Label7=\"quote\" and more\"\r\n"
        "[Filters]\n"
        "NumFilters= 6 \n"
        "Filter1Label=425, 480\n"
        "Filter2Label=2.5\n");
    QSettingsProfileStore store(File());
    // Label3 loses its surrounding spaces. A value that opens and closes with a quote loses just
    // those two quotes, as in Label6 and Label7, while Label2's single inner quote stays.
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "Low, dim"},         {"Label2", "5\" lens"},
        {"Label3", "C:\\temp"},         {"Label4", "a;b, c"},
        {"Label5", "Grün ☀"},           {"Label6", "quoted, as older profiles hold it"},
        {"Label7", "quote\" and more"},
    };
    for (auto [key, text] : labels) {
        EXPECT_EQ(store.ReadString("Intensity", key), text) << key;
    }
    // " 6 " reads as 6, but "425, 480" and "2.5" are not whole numbers and read as no value.
    EXPECT_EQ(store.ReadInt("Filters", "NumFilters"), 6);
    EXPECT_EQ(store.ReadInt("Filters", "Filter1Label"), std::nullopt);
    EXPECT_EQ(store.ReadInt("Filters", "Filter2Label"), std::nullopt);
}

// The operator's view: labels edited by hand reach the snapshot table whole, and one longer
// than the panel takes is cut before a character, never inside it.
TEST_F(ProfileStoreTest, HandEditedLabelsReachTheSnapshotTable) {
    const std::string longLabel = std::string(98, 'x') + "µW";  // "µ" takes bytes 99 and 100
    WriteFile("[Intensity]\nIncrement=20\nLabel1=Low, dim\nLabel2=High\nLabel3=" + longLabel +
              "\n");
    // Every part but the profile store is a fake that records into the shared log.
    CallLog log;
    FakeInstruments fake{log};
    RecordingTabPanel tab{log};
    RecordingButtonPanel buttons{log};
    RecordingStripChart chart{log};
    ScriptedShell shell{log};
    FakeClock clock{log};
    QSettingsProfileStore profile(File());
    FakeLibraryLoader loader{log, fake};
    ControlPanel panel{ControlPanelEnvironment{shell, profile, clock, loader, tab, buttons, chart}};

    // Restore reads the intensity section of the profile into the tab's axis and labels.
    panel.Parts().Axes().Restore();
    EXPECT_EQ(tab.intensityAxis, 103);
    EXPECT_EQ(tab.intensityLabels[0], "Low, dim");
    EXPECT_EQ(tab.intensityLabels[1], "High");
    // The third label keeps only the 98 x's, dropping the "µ" whole together with the "W".
    EXPECT_EQ(tab.intensityLabels[2], std::string(98, 'x'));
    // The snapshot table gets the same cut label as the tab.
    EXPECT_EQ(panel.Parts().Snapshot().IntensityLabel(2), tab.intensityLabels[2]);
}

}  // namespace
}  // namespace varden::testing
