# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Orca with its debug log (the last argument) opened line by line:
# Python's buffered files would write what Orca says in bursts, long after
# it said it. Shared by the end-to-end tests that listen to Orca.
#
# Orca renames its process "orca" and refuses to start beside any other
# process of that name of the same user, on whichever desktop: this one
# keeps the interpreter's name, so that tests on their own private desktops
# run side by side, and never stand in the way of a user's Orca.
import builtins
import runpy
import sys
import types

sys.modules['setproctitle'] = types.SimpleNamespace(setproctitle=lambda name: None)

opened = builtins.open


def line_by_line(file, mode='r', *args, **kwargs):
    if file == sys.argv[-1] and 'w' in mode:
        kwargs['buffering'] = 1
    return opened(file, mode, *args, **kwargs)


builtins.open = line_by_line
sys.argv = ['/usr/bin/orca'] + sys.argv[1:]
runpy.run_path('/usr/bin/orca', run_name='__main__')
