// The library's exports live in the game (Classes/JniEntries.cpp), linked
// whole; this file only gives the shared library target a source of its own.
