// The critical-error handler: a failing file service that DOS reported
// through interrupt 24h (write-protected disk, drive not ready, write and
// read faults, a failing printer) raises an alert with the choices Abort,
// Retry and Fail inside the failing call, and the answer goes into
// fatalCode: Abort (or Esc) 4, Retry 6, Fail 0. The call then returns its
// ordinary failure result; every menu loop ends on 4.
//
// Once "Abort application" is chosen the run is over: every later failure
// is answered Abort at once, without an alert, so the shutdown closes what
// it can without asking.
//
// Guards: while its own alert is up a further failure is answered Fail
// without an alert; without the standard windows (before start-up has made
// them, after shutdown has freed them, or with both alert windows up) it
// answers Fail and shows nothing; inside its alert F2, F3 and F9 are refused
// with a beep, so that nothing enters the database from the middle of a
// database call.
#pragma once
#include <cstddef>

#include "platform/critical.h"

void criticalErrorHandler(const platform::CriticalError& error);

// True once "Abort application" was chosen in this run.
bool runAbandoned();
// A new run: an earlier Abort is forgotten (installing the handler does it).
void forgetAbandonedRun();

// Install the handler on the platform's critical-error hook (start-up), or
// take it off again (shutdown).
void installCriticalErrorHandler();
void removeCriticalErrorHandler();

// The alert string for an error, built in the caller's buffer.
void criticalErrorMessage(const platform::CriticalError& error, char* buffer, std::size_t size);
