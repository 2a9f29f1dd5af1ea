#include <gtest/gtest.h>

#include "facility/facility_settings.h"

namespace varden::testing {
namespace {

// A password typed into the connection never reaches the profile, whatever form the string
// takes; a string without one is kept exactly as the operator wrote it.
TEST(FacilitySettings, ConnectionIsKeptWithoutItsPassword) {
    const struct {
        const char* typed;
        const char* kept;
        bool hadPassword;
    } cases[] = {
        {"service=facility", "service=facility", false},
        {"host=db.example dbname=facility  sslmode=verify-full",
         "host=db.example dbname=facility  sslmode=verify-full", false},
        {"host=db.example dbname=facility user=panel password=secret",
         "user=panel dbname=facility host=db.example", true},
        {"host=db password='my \\'secret\\' words' application_name='a b'",
         "host=db application_name='a b'", true},
        {"postgresql://panel:secret@db.example/facility?sslmode=require",
         "user=panel dbname=facility host=db.example sslmode=require", true},
        {"host='unterminated", "host='unterminated", false},
    };
    for (const auto& c : cases) {
        bool hadPassword = !c.hadPassword;
        EXPECT_EQ(ConnectionWithoutPassword(c.typed, hadPassword), c.kept) << c.typed;
        EXPECT_EQ(hadPassword, c.hadPassword) << c.typed;
    }
}

}  // namespace
}  // namespace varden::testing
