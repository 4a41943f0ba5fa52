// SPDX-License-Identifier: GPL-3.0-or-later
// Built into every program of a build with the sanitizers
// (TROMPILA_SANITIZE): every finding fails the run that meets it, however
// the program is started. Leaks are reported at exit; undefined behaviour
// stops the process with a stack.
//
// A program that reads other programs through libatspi (an end-to-end
// test: TROMPILA_ATSPI_CLIENT) meets one leak of libatspi's own (2.46):
// a name-change event that arrives while libatspi waits for the same
// object's name is cached, then overwritten by the answer, and its copy
// lost. It is let through by the function that makes that copy, which only
// a full stack shows: GLib keeps no frame pointers, so those programs
// unwind the stacks of their allocations the slow way.
#ifdef TROMPILA_ATSPI_CLIENT
#define TROMPILA_UNWIND ":fast_unwind_on_malloc=0"
extern "C" const char* __lsan_default_suppressions() { return "leak:_atspi_dbus_handle_event\n"; }
#else
#define TROMPILA_UNWIND ""
#endif

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1" TROMPILA_UNWIND;
}

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
