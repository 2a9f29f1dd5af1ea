#pragma once

#include <string>

#include "facility/pg_connection.h"

namespace varden {

// The tables of the facility database, created and migrated by the panel on connecting.
inline constexpr int kFacilitySchemaVersion = 5;

// The tables of a database of the first version, as that program made them (the migrations
// start from here).
const char* FirstFacilitySchema();

// Creates the tables of an empty database, or migrates older ones, in one transaction under a
// lock that lets one panel at a time do it. A database already at this version needs no
// privilege beyond reading the version (the restricted role). False, with Problem() of the
// connection or `why` saying so, when the database cannot be used: a newer version is refused.
bool PrepareFacilitySchema(PgConnection& db, std::string& why);

}  // namespace varden
