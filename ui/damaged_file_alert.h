// The alert for a file that is there but cannot be read as what it should
// be (cut short, overwritten, not one of ours): it names the file, says it
// is left as it is, and what the user can do.
#pragma once

// `name` is the bare file name ("flleague.db"). `mayGoWithout`: the program
// can start without the file (it makes a new one when needed), so moving it
// aside is offered besides restoring it.
void damagedFileAlert(const char* name, bool mayGoWithout);
