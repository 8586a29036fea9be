#ifndef VX_FUZZ_FUZZHOME_H
#define VX_FUZZ_FUZZHOME_H

// For targets that reach the process-wide objects (the settings store, content access):
// on the first call, a HOME of its own for the settings, a user interface that records
// nothing, and the globals destroyed at exit before the toolkit's statics, as at the
// program's exit; the HOME is removed then.
void UseOwnHomeOnce();

#endif
