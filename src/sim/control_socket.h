// The bench of a process listens for steering commands (bench_commands.h) on a Unix socket of
// its own, served by a thread of its own: the drivers' calls never wait on it, since a command
// holds the bench's lock only while it applies. Not built on Windows.
#pragma once

namespace varden::sim {

// Starts listening, once per process; does nothing when VARDEN_BENCH_SOCKET is "off". A folder
// that is not private to this user, or any other failure, is reported on stderr and leaves the
// bench without a socket. The socket is removed when the process ends normally.
void StartControlSocket();

}  // namespace varden::sim
