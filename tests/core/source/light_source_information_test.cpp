/*
 * Tests LightSourceInformation::Text, which formats a device record as fifteen "Label: value"
 * lines, each ended by CRLF. Text fields end at their terminating zero or at the end of their
 * field, whichever comes first. Numbers are printed in decimal, except the USB version, which is
 * printed in upper-case hex without a prefix.
 */
#include "core/source/light_source_information.h"

#include <gtest/gtest.h>

#include <cstring>

namespace varden {
namespace {

// A default record prints empty texts and zero numbers on every line.
TEST(LightSourceInformationTest, EmptyRecordGivesFifteenLabelledLines) {
    const LightSourceInformation properties;
    EXPECT_EQ(properties.Text(),
              "Serial Number: \r\nDevice Description: \r\nManufacturer: \r\n"
              "Manufacturer ID: \r\nDevice Name: \r\nMaximum Power: 0\r\nPlug and Play: 0\r\n"
              "Self Powered: 0\r\nRemote Wake-Up: 0\r\nRevision 4: 0\r\nISO In: 0\r\n"
              "ISO Out: 0\r\nUSB Version: 0\r\nCorrect Packets: 0\r\nError Packets: 0\r\n");
}

// 63 characters plus the terminator fill deviceName's 64 bytes; usbVersion 0x0200 is printed as
// 200.
TEST(LightSourceInformationTest, TypicalRecordShowsTextsAndNumbers) {
    LightSourceInformation p;
    std::strcpy(p.record.serialNumber, "OV-1234");
    std::strcpy(p.record.description, "ovata lamp source");
    std::strcpy(p.record.deviceName, std::string(63, 'n').c_str());
    p.record.maxPower = 500;
    p.record.selfPowered = 1;
    p.record.revision4 = 255;
    p.record.usbVersion = 0x0200;
    p.record.correctPackets = 123456;
    const std::string text = p.Text();
    EXPECT_NE(text.find("Serial Number: OV-1234\r\nDevice Description: ovata lamp source\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Device Name: " + std::string(63, 'n') + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("Maximum Power: 500\r\nPlug and Play: 0\r\nSelf Powered: 1\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Revision 4: 255\r\n"), std::string::npos);
    EXPECT_NE(text.find("USB Version: 200\r\nCorrect Packets: 123456\r\n"), std::string::npos);
}

// A driver that fills every text to the end of its field, without a terminating zero, and
// every number to its maximum: each text ends at its field's end and the text comes out whole.
TEST(LightSourceInformationTest, FullRecordWithoutTerminatorsIsShownWhole) {
    LightSourceInformation p;
    // Filling with 0xFF gives each number its width's maximum: 65535 for 16 bits, 255 for 8 bits,
    // 4294967295 for 32 bits.
    std::memset(&p.record, 0xFF, sizeof p.record);
    std::memset(p.record.serialNumber, 'S', sizeof p.record.serialNumber);
    std::memset(p.record.description, 'D', sizeof p.record.description);
    std::memset(p.record.manufacturer, 'M', sizeof p.record.manufacturer);
    std::memset(p.record.manufacturerId, 'I', sizeof p.record.manufacturerId);
    std::memset(p.record.deviceName, 'N', sizeof p.record.deviceName);
    // Prints as ABCD, showing the upper-case hex form.
    p.record.usbVersion = 0xABCD;
    EXPECT_EQ(p.Text(), "Serial Number: " + std::string(64, 'S') + "\r\n" +
                            "Device Description: " + std::string(64, 'D') + "\r\n" +
                            "Manufacturer: " + std::string(32, 'M') + "\r\n" +
                            "Manufacturer ID: " + std::string(16, 'I') + "\r\n" +
                            "Device Name: " + std::string(64, 'N') + "\r\n" +
                            "Maximum Power: 65535\r\nPlug and Play: 65535\r\n"
                            "Self Powered: 65535\r\nRemote Wake-Up: 65535\r\nRevision 4: 255\r\n"
                            "ISO In: 255\r\nISO Out: 255\r\nUSB Version: ABCD\r\n"
                            "Correct Packets: 4294967295\r\nError Packets: 4294967295\r\n");
}

}  // namespace
}  // namespace varden
