// The signals that end a run the way `quit` does: SIGTERM, SIGINT (Ctrl+C) and SIGHUP (the
// terminal was closed). The handler only notes the signal (and, for a script read from
// standard input, ends that input, so a read waiting on it returns); the frame loop and the
// script runner look at it between frames and quit on the main thread, so the records are
// saved as at any quit.
#pragma once

namespace App::StopSignals {

// Installs the handler. With `endStandardInput`, standard input reads as ended once a signal
// has come.
void Catch(bool endStandardInput);

// The signal that asked the run to end, or 0.
int Received();

// When a signal has come and the application is not quitting yet: logs it and quits.
void QuitIfReceived();

} // namespace App::StopSignals
