#!/usr/bin/env python3
"""The layout check on small trees: a clean one passes, and each tie planted in it is found
at its file and line, however it is written."""
import importlib.machinery
import os
import subprocess
import sys
import tempfile
import types
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check-layers.py')

# Every way of reaching below that the check must let through, and names that look like
# upper layers' or Qt's but are not.
CLEAN = {
    'src/core/platform/Text.h': (
        '#pragma once\n'
        '#include <queue>\n'
        '#include <string>\n'
        'namespace skein {\n'
        'struct Text { std::string bytes; };\n'
        '}\n'),
    'src/core/state/Helper.hpp': '#pragma once\nnamespace skein { struct Helper {}; }\n',
    'src/core/state/WindowState.h': (
        '#pragma once\n'
        '// class Layout; #include "core/diagram/Layout.h" in a comment ties nothing\n'
        '#include "../platform/Text.h"\n'
        '#include <core/platform/Text.h>\n'
        '#include "Helper.hpp"\n'
        'namespace skein {\n'
        'struct Text;\n'
        'struct Worker { struct Layout; };  // a member type of its own\n'
        'template <class Layout> struct Holder { Layout* item = nullptr; };\n'
        'struct WindowState { Holder<Text> text; const char* note = "class Layout;"; };\n'
        '}\n'),
    'src/core/diagram/Layout.h': (
        '#pragma once\n'
        '#include "core/state/WindowState.h"\n'
        'namespace skein {\n'
        'class Layout { public: int steps = 0; };\n'
        '}\n'),
    'src/core/diagram/Layout.cc': '#include "Layout.h"\n',
    'src/gui/window/Main.cpp': (
        '#include <QString>\n'
        '#include <qstring.h>\n'
        '#include "core/diagram/Layout.h"\n'
        'class QWidget;\n'
        '#include "Main.moc"\n'),
    'tests/core/state/WindowStateTest.cpp': '#include <gtest/gtest.h>\n#include "core/state/WindowState.h"\n',
}

UP = '#include "core/diagram/Layout.h"\n'

# (what, planted file, its text, line of the fault)
PLANTED = [
    ('relative include upward', 'src/core/state/Up.h', '#pragma once\n#include "../diagram/Layout.h"\n', 2),
    ('project header in angle brackets', 'src/core/state/Up.h', '#include <core/diagram/Layout.h>\n', 1),
    ('project path that names no file', 'src/core/state/Up.h', '#include "core/diagram/Missing.h"\n', 1),
    ('angle-bracket project path that names no file', 'src/core/state/Up.h', '#include <gui/window/Main.h>\n', 1),
    ('include hidden by a comment', 'src/core/state/Up.h', '#/* */include "core/diagram/Layout.h"\n', 1),
    ('include split by a line splice', 'src/core/state/Up.h', '#include \\\n"core/diagram/Layout.h"\n', 1),
    ('computed include', 'src/core/state/Up.h', '#define UP "core/diagram/Layout.h"\n#include UP\n', 2),
    ('lowercase Qt header', 'src/core/state/Up.h', '#include <qstring.h>\n', 1),
    ('Qt header under a system folder', 'src/core/state/Up.h', '#include <x86_64-linux-gnu/qt6/QtCore/qstring.h>\n', 1),
    ('Qt header in a test beside the core folders', 'tests/core/Up.cpp', '#include <QString>\n', 1),
    ('forward declaration of an upper type', 'src/core/state/Up.h', 'namespace skein {\nclass Layout;\n}\n', 2),
    ('elaborated upper type', 'src/core/state/Up.h',
     '#include <memory>\nnamespace skein {\nstruct Cache {\n  std::shared_ptr<class Layout> layout;\n};\n}\n', 4),
    ('friend of an upper type', 'src/core/state/Up.h',
     'namespace skein {\nclass Secret {\n  friend class Layout;\n};\n}\n', 3),
    ('forward declaration of a Qt type', 'src/core/state/Up.h', 'class QString;\n', 1),
] + [
    (f'upward include from a {suffix} file', f'src/core/state/Up{suffix}', UP, 1)
    for suffix in ('.hpp', '.hh', '.hxx', '.h++', '.cc', '.cxx', '.c++', '.c', '.ipp', '.inl', '.tcc')
]


def load_checker():
    loader = importlib.machinery.SourceFileLoader('check_layers', CHECKER)
    module = types.ModuleType(loader.name)
    module.__file__ = CHECKER
    loader.exec_module(module)
    return module


def planted_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as f:
            f.write(text)


def faults_of(files):
    with tempfile.TemporaryDirectory() as root:
        planted_tree(root, files)
        return load_checker().check(root)


class LayoutCheckTest(unittest.TestCase):
    def test_the_test_command_fails_on_a_planted_tie_only(self):
        for files, status in ((CLEAN, 0), ({**CLEAN, 'src/core/state/Up.hpp': UP}, 1)):
            with tempfile.TemporaryDirectory() as root:
                planted_tree(root, files)
                done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
            self.assertEqual(done.returncode, status, done.stdout)

    def test_a_clean_tree_passes(self):
        self.assertEqual(faults_of(CLEAN), [])

    def test_each_planted_tie_is_found_at_its_line(self):
        for what, rel, text, line in PLANTED:
            with self.subTest(what):
                faults = faults_of({**CLEAN, rel: text})
                self.assertTrue(faults)
                self.assertTrue(all(f.startswith(f'{rel}:{line}: ') for f in faults), faults)

    def test_a_tie_in_a_file_only_an_include_reaches_is_found(self):
        faults = faults_of({
            **CLEAN,
            'src/core/state/Table.def': UP,
            'src/core/state/Use.h': '#include "Table.def"\n',
        })
        self.assertEqual([f.split(': ')[0] for f in faults], ['src/core/state/Table.def:1'])


if __name__ == '__main__':
    unittest.main()
