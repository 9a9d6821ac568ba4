#include <cstdio>

// The yardstick for start-up cost: one number through printf and nothing else. The value comes
// from argc so that the compiler cannot turn the call into something cheaper; run without
// arguments it is the program's own line, so that both write the same bytes.
int main(int argc, char** /*argv*/) { std::printf("%d\n", argc + 5); }
