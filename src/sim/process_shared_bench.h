// The one bench of a process when each driver library carries its own copy of the bench model
// (Windows): the first copy to need it makes it, every copy finds that one.
#pragma once

namespace varden::sim {

class Bench;

// The process's bench, made by `make` when no copy has made it yet.
Bench* ProcessSharedBench(Bench* (*make)());

}  // namespace varden::sim
