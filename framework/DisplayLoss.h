#pragma once

// Losing the connection to the X11 display (the server ended with the
// session) is fatal, and Xlib then ends the process with exit(), whose
// destructors of static objects would wait for threads that wait for the
// user-interface thread: the process would hang, unseen, for ever. This
// ends it at once instead, with one line on standard error and status 1.
// Pictures written by the process stay where they are.

namespace vemlo {

// Installs the handler when SDL's video runs on X11; does nothing otherwise.
void EndAtOnceOnDisplayLoss();

}  // namespace vemlo
