#!/usr/bin/env python3
"""Keeps the source layout true: no Qt outside the Qt places, and no include upwards.

src/core/ holds the library without Qt, src/gui/ the Qt side. Each folder has a place in
LAYERS, lowest first; a file includes from its own folder and from folders below it only.
tests/ and bench/ follow src/: their core folders include no Qt either.
Prints each fault and exits 1 when there is any.
"""
import os
import re
import sys

LAYERS = [
    # Without Qt.
    'core/platform',     # text, numbers, files, byte streams, workers, headless controls, drawing surface
    'core/model',        # the project's records, their containers and the project file
    'core/shell',        # application services: preferences, time-stamp text, changes log, prompts, menus
    'core/import',       # log formats and the adding of decoded records
    'core/state',        # the window's headless state and what the analysis reads of the views
    'core/networks',     # network building
    'core/tables',       # table rebuild, association and statistics
    'core/maintenance',  # recompute chains, merging, pruning, deleting, the network menu
    'core/waterfall',    # the waterfall's display lists, scales, read-out and menus
    'core/networkview',  # the chosen network's tables and the list of networks
    'core/editing',      # callsign renames and merges
    'core/lists',        # the record lists and their time-stamp listings
    'core/diagram',      # the diagram's layout, display list, picking, read-out and menus
    'core/window',       # the main window's controls, handlers and project commands
    # Qt.
    'gui/platform',      # Qt views of the headless controls, the command gate, shown text
    'gui/shell',         # the menu bar, prompts, the changes window, the version check
    'gui/waterfall',     # painting the waterfall's display lists
    'gui/dialogs',       # the list and editing windows
    'gui/window',        # the main window and the canvases and windows bound to it
    'gui/app',           # the application object and main()
]
RANK = {folder: i for i, folder in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def is_qt_header(name):
    first = name.split('/')[0]
    return first.startswith('Q') or first.startswith('qt')


def source_files(top):
    for dirpath, _, files in os.walk(top):
        for f in sorted(files):
            if f.endswith(('.cpp', '.h')):
                yield os.path.join(dirpath, f)


def layer_of(rel_folder):
    """The layer folder (core/x or gui/x) that holds rel_folder, or None."""
    parts = rel_folder.split('/')
    return '/'.join(parts[:2]) if len(parts) >= 2 and parts[0] in ('core', 'gui') else None


def check(root):
    faults = []
    src = os.path.join(root, 'src')
    for top in ('src', 'tests', 'bench'):
        for path in source_files(os.path.join(root, top)):
            rel = os.path.relpath(path, os.path.join(root, top))
            folder = os.path.dirname(rel)
            layer = layer_of(folder)
            if top == 'src' and layer not in RANK:
                faults.append(f'{top}/{rel}: not in a known layer folder')
                continue
            for n, line in enumerate(open(path, errors='replace'), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                name = m.group(2)
                where = f'{top}/{rel}:{n}'
                if is_qt_header(name) and (layer or '').startswith('core/'):
                    faults.append(f'{where}: Qt header {name} outside the Qt places')
                if top != 'src' or m.group(1) != '"':
                    continue
                target = os.path.normpath(os.path.join(src, name))
                if not os.path.exists(target):
                    continue
                to = layer_of(os.path.dirname(os.path.relpath(target, src)))
                if to == layer:
                    continue
                if to not in RANK or RANK[to] > RANK[layer]:
                    faults.append(f'{where}: includes {name} from {to}, a layer above {layer}')
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    faults = check(root)
    for f in faults:
        print(f)
    print(f'layout check: {len(faults)} fault(s)')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
