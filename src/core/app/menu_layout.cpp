/*
 * Describes the main menu bar as a tree of MenuEntry values, and finds a command's text by its id.
 * The Command, Separator and Popup helpers fill only the fields their kind uses. BuildLayout
 * assembles the tree once; MainMenuLayout keeps it in a function-local static and hands out the
 * same reference on every call. MenuCommandText searches that tree, so its texts always match the
 * layout.
 */
#include "core/app/menu_layout.h"

#include "core/controls/command_ids.h"

namespace varden {

namespace {

MenuEntry Command(int id, const char* text) {
    return MenuEntry{MenuEntry::Kind::Command, id, text, {}};
}
MenuEntry Separator() {
    // A separator carries id 0 and no text, so lookups never match it.
    return MenuEntry{MenuEntry::Kind::Separator, 0, {}, {}};
}
MenuEntry Popup(const char* text, std::vector<MenuEntry> entries) {
    // The entries are moved into the pop-up, which owns its sub-menu.
    return MenuEntry{MenuEntry::Kind::Popup, 0, text, std::move(entries)};
}

std::vector<MenuEntry> BuildLayout() {
    // The order of the entries here is the order they appear in the menu bar; Axis Setup is a
    // pop-up nested inside Power SnapShot.
    return {
        Popup("&File", {Command(kCmdSavePowerSnapshotAs, "Save Power SnapShot As..."),
                        Command(kCmdSaveDataLogAs, "Save Data Log As..."),
                        Command(kCmdSaveStabilityGraphDataAs, "Save Stability Graph Data As..."),
                        Separator(), Command(kCmdQualityReport, "Quality Report..."),
                        Command(kCmdMeasurementStore, "Measurement Store..."), Separator(),
                        Command(kCmdFacilityDatabase, "Facility Database..."),
                        Command(kCmdFacilityHistory, "Facility History..."), Separator(),
                        Command(kCmdExit, "Exit")}),
        Popup("&Data Log", {Command(kCmdDownloadDataLog, "Download Irvel STORE Data Log"),
                            Command(kCmdClearDataLog, "Clear Irvel STORE Data Log")}),
        Popup("Power &SnapShot",
              {Command(kCmdAutoCapture, "Orvane ovata Auto Capture..."),
               Command(kCmdAbortCapture, "Abort Capture..."),
               Command(kCmdClearCaptures, "Clear Captures"), Separator(),
               Popup("&Axis Setup",
                     {Command(kCmdModifyWavelengths, "Modify Wavelengths"),
                      Command(kCmdModifyMagnifications, "Modify Magnifications"),
                      Command(kCmdModifyIntensityIncrement, "Modify Intensity Increment")})}),
        Popup("Power &Meter",
              {Command(kCmdSetRtcToPcClock, "Set RTC to PC Clock"),
               Command(kCmdClearFavouriteWavelengths, "Clear Favourite Wavelengths"), Separator(),
               Command(kCmdSuspendPowerMeter, "Suspend Power Meter"),
               Command(kCmdWakeupPowerMeter, "Wakeup Power Meter"),
               Command(kCmdShutdownPowerMeter, "Shutdown Power Meter")}),
        Popup("&Help", {Command(kCmdAbout, "About")}),
    };
}

std::string FindText(const std::vector<MenuEntry>& entries, int commandId) {
    // The search is depth-first in menu order, and the first match wins. For example,
    // kCmdModifyWavelengths is found inside Power SnapShot, then Axis Setup, and gives "Modify
    // Wavelengths".
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::Command && entry.commandId == commandId) {
            return entry.text;
        }
        if (entry.kind == MenuEntry::Kind::Popup) {
            std::string text = FindText(entry.entries, commandId);
            // An empty result from a sub-menu is treated as not found, so the search moves on to
            // the next entry.
            if (!text.empty()) {
                return text;
            }
        }
    }
    // An unknown id, or one found only on non-command entries, gives an empty string.
    return {};
}

}  // namespace

const std::vector<MenuEntry>& MainMenuLayout() {
    // The static is built on the first call only (initialization is thread-safe in C++11), so the
    // returned reference stays valid for the program's lifetime.
    static const std::vector<MenuEntry> layout = BuildLayout();
    return layout;
}

std::string MenuCommandText(int commandId) {
    // Every lookup walks the whole tree again; nothing is cached by id.
    return FindText(MainMenuLayout(), commandId);
}

}  // namespace varden
