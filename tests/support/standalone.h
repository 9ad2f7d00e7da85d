// Each test on its own, whatever ran before it in the same process: a maintainer runs a whole test
// program, a filter of it or a shuffle, not only one case at a time as CTest does.
#pragma once

// From now on each test ends with `tidy`, run in the test's own folder, in the order given: for what
// the program shares between its tests, back to where the tests start from.
void tidy_after_each_test(void (*tidy)());

// Before RUN_ALL_TESTS. The program works in a folder of its own in the temporary directory, and each
// test in a fresh one inside it, gone at its end. Whatever else a test leaves changed of the process
// (the current directory, the umask, the environment, signal handlers and the signal mask, resource
// limits, open files, anything beside its folder) is put back and fails that test.
void run_each_test_alone();
