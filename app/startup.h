#pragma once

// The program's start-up sequence, kept apart from main() so that tests run it
// on their own application object.

#include <chrono>

class QApplication;

// How long the splash stays up before the event loop starts, at the least.
inline constexpr std::chrono::milliseconds SplashDuration{2000};

// Names that locate the settings store; set before the application object
// exists.
void setApplicationIdentity();

// Sends the engine's trace lines to the toolkit's debug output, in the logging
// category "vivivu.engine". The category is off unless the logging rules turn
// it on (QT_LOGGING_RULES="vivivu.engine.debug=true"): a large network's trace
// runs to hundreds of megabytes, which would hold the window for seconds in
// every planning run. Without it the engine formats nothing.
void routeEngineTrace();

// Loads the toolkit's own Chinese texts (its buttons, boxes and file dialogs),
// so that they read like the rest of the program. False when the system has
// no translations of the toolkit: its texts then stay English.
bool installToolkitTranslations(QApplication &app);

// Shows the splash, keeps it up for SplashDuration, then runs the event loop;
// the splash opens the main window once the loop runs. Returns the loop's exit
// code, after the splash has been destroyed.
int runApplication(QApplication &app);

// Sleeps on the monotonic clock until `duration` has passed, without processing
// events.
void sleepAtLeast(std::chrono::milliseconds duration);
