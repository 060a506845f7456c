#pragma once
// Ending the program on SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, the end of the desktop session)
// after it has saved what a close would save.
#include <functional>

namespace platform {

// From now on such a signal runs beforeEnd on the main thread, at the next turn of whichever
// event loop runs (the main loop, a modal dialog's, a wait's), and then ends the process by that
// signal. No question is asked and no window is closed first; an error that beforeEnd raises is
// written to the error output. A second signal while beforeEnd runs ends the process at once.
// Call once, with an application object in place.
void endOnTerminationSignals(std::function<void()> beforeEnd);

}  // namespace platform
