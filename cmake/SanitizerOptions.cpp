// SPDX-License-Identifier: GPL-3.0-or-later
// Built into every program of a build with the sanitizers
// (TROMPILA_SANITIZE): every finding fails the run that meets it, however
// the program is started. Leaks are reported at exit; undefined behaviour
// stops the process with a stack.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1";
}

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
