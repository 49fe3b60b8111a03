// The tests build the synthesiser from its sources: tools are configured before tests, so the
// test program cannot link the tool's library target. One translation unit keeps it simple;
// the sources' file-local helpers have distinct names.
#include "../../tools/sfx/cli.cpp"
#include "../../tools/sfx/recipe.cpp"
#include "../../tools/sfx/synth.cpp"
#include "../../tools/sfx/wav.cpp"
