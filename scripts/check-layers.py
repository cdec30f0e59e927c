#!/usr/bin/env python3
"""Keeps the source layout true: no Qt outside the Qt places, and no tie upwards.

src/core/ holds the library without Qt, src/gui/ the Qt side. Each folder has a place in
LAYERS, lowest first; a file includes from its own folder and from folders below it only.
tests/ and bench/ follow src/: their core folders include no Qt either.

Includes are followed as the compiler follows them, since a tie the check cannot see is
still a tie: lines are spliced and comments dropped first; a quoted name is looked for
beside the including file, then under src/, and one in angle brackets under src/. A quoted
include that names no file of the tree, or a project path that names none, is a fault too:
we cannot tell which layer it would reach. Every C/C++ suffix counts, and so does any file
that an include reaches.
Prints each fault and exits 1 when there is any.
"""
import collections
import os
import re
import sys

LAYERS = [
    # Without Qt.
    'core/platform',     # text, numbers, files, byte streams, workers, headless controls, drawing surface
    'core/model',        # the project's records, their containers and the project file
    'core/shell',        # application services: preferences, time-stamp text, changes log, prompts, menus
    'core/import',       # log formats and the adding of decoded records
    'core/state',        # the window's headless state, the indexes and the force layout it holds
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
TOPS = ('src', 'tests', 'bench')
SUFFIXES = ('.c', '.cc', '.cpp', '.cxx', '.c++', '.h', '.hh', '.hpp', '.hxx', '.h++', '.inl', '.ipp', '.tcc')
# The standard and system headers whose names begin with "q"; every other such name is Qt's.
NOT_QT = {'queue', 'quadmath.h', 'quadmath_weak.h'}
# What moc, uic and rcc write into the build folder for the Qt side to include.
GENERATED = re.compile(r'(moc_.*\.cpp|.*\.moc|ui_.*\.h|qrc_.*\.cpp)$')

LEXEME = re.compile(r'''
    //[^\n]*
  | /\*.*?(?:\*/|\Z)
  | \b(?:u8|[uUL])?R"(?P<delimiter>[^()\\\s"]{0,16})\(.*?\)(?P=delimiter)"
  | "(?:\\.|[^"\\\n])*"
  | (?:(?<!\w)|\b(?:u8|[uUL]))'(?:\\.|[^'\\\n])*'
''', re.S | re.X)
DIRECTIVE = re.compile(r'\s*(?:#|%:)\s*(include|include_next|import)\b\s*(.*?)\s*$')
LITERAL = re.compile(r'''"(?:\\.|[^"\\])*"|(?:(?<!\w)|\b(?:u8|[uUL]))'(?:\\.|[^'\\])*\'''')
TOKEN = re.compile(r'[A-Za-z_]\w*|::|\[\[|\]\]|""|\S')
IDENT = re.compile(r'[A-Za-z_]\w*$')
CLASS_KEYS = ('class', 'struct', 'union', 'enum')
QT_TYPE = re.compile(r'Q[A-Z]\w*$')


def layer_of(rel_folder):
    """The layer folder (core/x or gui/x) that holds rel_folder, or None."""
    parts = rel_folder.replace(os.sep, '/').split('/')
    return '/'.join(parts[:2]) if len(parts) >= 2 and parts[0] in ('core', 'gui') else None


def is_qt_header(name):
    parts = name.replace('\\', '/').split('/')
    first = parts[0].lower()
    return (first.startswith('q') and first not in NOT_QT) or any(p.lower().startswith('qt') for p in parts[:-1])


def looks_like_project(name):
    parts = name.replace('\\', '/').split('/')
    return os.path.isabs(name) or '..' in parts or parts[0].lower() in ('core', 'gui', 'src')


def logical_lines(text):
    """The lines as the preprocessor sees them (spliced, comments gone, raw strings emptied),
    and for each the number of the line where it starts."""
    physical = text.split('\n')
    spliced, starts = [], []
    i = 0
    while i < len(physical):
        start, line = i, physical[i]
        while line.rstrip('\r').endswith('\\') and i + 1 < len(physical):
            i += 1
            line = line.rstrip('\r')[:-1] + physical[i]
        spliced.append(line)
        starts.append(start + 1)
        i += 1
    text = '\n'.join(spliced)
    out, line_at, row, at = [], [starts[0]], 0, 0

    def advance(piece):
        nonlocal row
        for _ in range(piece.count('\n')):
            row += 1
            line_at.append(starts[row])

    for m in LEXEME.finditer(text):
        advance(text[at:m.start()])
        out.append(text[at:m.start()])
        lexeme = m.group()
        if lexeme.startswith('/'):
            out.append(' ')  # a comment is one space, however many lines it spans
            row += lexeme.count('\n')
        elif m.group('delimiter') is not None:
            out.append('""')
            row += lexeme.count('\n')
        else:
            out.append(lexeme)
        at = m.end()
    advance(text[at:])
    out.append(text[at:])
    return ''.join(out).split('\n'), line_at


def scan(path):
    """The file's includes [(line, kind, name)], kind '"', '<' or '' for one the check
    cannot follow, and its code without directives and literals as [(line, token)]."""
    with open(path, encoding='utf-8', errors='replace') as f:
        lines, line_at = logical_lines(f.read())
    includes, tokens = [], []
    for line, number in zip(lines, line_at):
        m = DIRECTIVE.match(line)
        if m:
            arg = m.group(2)
            closing = {'"': '"', '<': '>'}.get(arg[:1])
            end = arg.find(closing, 1) if closing else -1
            includes.append((number, arg[0], arg[1:end]) if end > 0 else (number, '', arg))
            continue
        if line.lstrip().startswith(('#', '%:')):
            continue
        for t in TOKEN.findall(LITERAL.sub('""', line)):
            tokens.append((number, t))
    return includes, tokens


def skip_balanced(tokens, j, opening, closing):
    """The position after the bracket that closes tokens[j] (an opening one)."""
    depth, parens = 0, 0
    while j < len(tokens):
        t = tokens[j][1]
        if t == '(' and opening != '(':
            parens += 1
        elif t == ')' and opening != '(':
            parens -= 1
        elif parens == 0 and t == opening:
            depth += 1
        elif parens == 0 and t == closing:
            depth -= 1
            if depth == 0:
                return j + 1
        elif t in (';', '{', '}') and opening == '<':
            return j  # not a parameter list after all
        j += 1
    return j


def class_names(tokens, anonymous):
    """The classes, structs, unions and enums the file defines at namespace scope, as
    [(namespace, name)], and those it declares without defining them or names through an
    elaborated type, as [(line, namespace, qualifier, name, exact)]: a forward declaration
    declares exactly namespace::name; an elaborated or friend name is looked up outwards."""
    defined, named = [], []
    scopes = []  # per open brace: a namespace's names, () for a transparent one, None for others

    def namespace():
        return tuple(name for s in scopes if s for name in s)

    def at_namespace_scope():
        return all(s is not None for s in scopes)

    n = len(tokens)
    i = 0
    while i < n:
        t = tokens[i][1]
        after = tokens[i + 1][1] if i + 1 < n else ''
        if t == 'template' and after == '<':
            i = skip_balanced(tokens, i + 1, '<', '>')
        elif t == 'namespace':
            j, name = i + 1, []
            while j < n and (IDENT.match(tokens[j][1]) or tokens[j][1] == '::'):
                if tokens[j][1] != '::':
                    name.append(tokens[j][1])
                j += 1
            if j < n and tokens[j][1] == '{':
                inline = i > 0 and tokens[i - 1][1] == 'inline'
                scopes.append(() if inline else tuple(name) or (anonymous,))
                j += 1
            i = j
        elif t == 'extern' and after == '""' and i + 2 < n and tokens[i + 2][1] == '{':
            scopes.append(())
            i += 3
        elif t == '{':
            scopes.append(None)
            i += 1
        elif t == '}':
            if scopes:
                scopes.pop()
            i += 1
        elif t in CLASS_KEYS:
            i = class_key(tokens, i, namespace(), at_namespace_scope(), defined, named)
        else:
            i += 1
    return defined, named


def class_key(tokens, i, namespace, at_namespace_scope, defined, named):
    """Reads the type named after the class key at tokens[i]; gives the position after its name."""
    n = len(tokens)
    friend = i > 0 and tokens[i - 1][1] == 'friend'
    j = i + 1
    if tokens[i][1] == 'enum' and j < n and tokens[j][1] in ('class', 'struct'):
        j += 1
    while j < n and tokens[j][1] in ('[[', 'alignas'):
        j = skip_balanced(tokens, j, '[[', ']]') if tokens[j][1] == '[[' else skip_balanced(tokens, j + 1, '(', ')')
    absolute = j < n and tokens[j][1] == '::'
    j += absolute
    parts = []
    while j < n and IDENT.match(tokens[j][1]):
        parts.append(tokens[j][1])
        j += 1
        if j < n and tokens[j][1] == '::':
            j += 1
        else:
            break
    if not parts or (j < n and tokens[j][1] == '<'):
        return j  # an unnamed type, or a template's specialization
    line, qualifier, name = tokens[i][0], tuple(parts[:-1]), parts[-1]
    k = j + (j < n and tokens[j][1] == 'final')
    following = tokens[k][1] if k < n else ''
    if following == ':':  # a base list or an enum's base: a definition, unless an enum's declaration
        while k < n and tokens[k][1] not in ('{', ';'):
            k += 1
        following = tokens[k][1] if k < n else ''
    if following == '{':
        if at_namespace_scope:
            defined.append((namespace + qualifier, name))
    elif following == ';' and not friend:
        if at_namespace_scope:
            named.append((line, namespace, qualifier, name, not qualifier and not absolute))
        # else a member or local type of its own
    else:
        named.append((line, () if absolute else namespace, qualifier, name, False))
    return j


def source_files(root):
    for top in TOPS:
        for dirpath, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for f in sorted(files):
                if f.lower().endswith(SUFFIXES):
                    yield os.path.join(dirpath, f)


class Tree:
    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.src = os.path.join(self.root, 'src')

    def place(self, path):
        """(top, path within it, layer) of a file under src/, tests/ or bench/; top None elsewhere."""
        rel = os.path.relpath(path, self.root).replace(os.sep, '/')
        top, _, inner = rel.partition('/')
        if top not in TOPS or not inner:
            return None, rel, None
        return top, inner, layer_of(os.path.dirname(inner))

    def resolve(self, name, quoted, here, top):
        """The file the compiler takes for the include, or None when it is none of ours."""
        places = ([here] if quoted else []) + ([os.path.join(self.root, top)] if top != 'src' else []) + [self.src]
        for place in places:
            path = os.path.join(place, name)
            if os.path.isfile(path):
                return os.path.realpath(path)
        return None


class File:
    def __init__(self, tree, path):
        self.path = path
        self.top, rel, self.layer = tree.place(path)
        self.where = f'{self.top}/{rel}'
        self.core = rel.startswith('core/')  # no Qt here
        self.layered = self.top == 'src'  # its ties must point downwards


def include_faults(tree, file, includes, faults):
    """Adds the faults of the file's includes; gives the files they reach."""
    reached = []
    for n, kind, name in includes:
        at = f'{file.where}:{n}'
        if not kind:
            if file.layered:
                faults.append(f'{at}: includes {name}, which the check cannot follow')
            continue
        target = tree.resolve(name, kind == '"', os.path.dirname(file.path), file.top)
        if target:
            reached.append(target)
        elif file.core and is_qt_header(name):
            faults.append(f'{at}: Qt header {name} outside the Qt places')
            continue
        if not file.layered:
            continue
        if not target:
            generated = not file.core and GENERATED.match(os.path.basename(name))
            if (kind == '"' and not generated) or looks_like_project(name):
                faults.append(f'{at}: includes {name}, which names no file of the source tree')
            continue
        to_top, _, to = tree.place(target)
        if to_top != 'src':
            faults.append(f'{at}: includes {name} from outside src/')
        elif to != file.layer and (to not in RANK or RANK[to] > RANK[file.layer]):
            faults.append(f'{at}: includes {name} from {to}, a layer above {file.layer}')
    return reached


def naming_faults(file, named, definitions, faults):
    """Adds a fault for each type the file names that only a layer above it defines, and
    in the core for each Qt type."""
    for line, namespace, qualifier, name, exact in named:
        scopes = [namespace] if exact else [namespace[:k] for k in range(len(namespace), -1, -1)]
        layers = set()
        for scope in scopes:
            layers |= definitions.get((scope + qualifier, name), set())
        at = f'{file.where}:{line}'
        if file.core and not layers and not namespace and not qualifier and QT_TYPE.match(name):
            faults.append(f'{at}: declares the Qt type {name} outside the Qt places')
        elif file.layered and layers and all(RANK[d] > RANK[file.layer] for d in layers):
            above = ' and '.join(sorted(layers))
            faults.append(f'{at}: declares {name}, a type of {above}, a layer above {file.layer}')


def check(root):
    tree = Tree(root)
    faults = []
    pending = collections.deque(os.path.realpath(p) for p in source_files(tree.root))
    seen = set(pending)
    named = []  # (file, the types it names without defining them)
    definitions = {}  # (namespace, name) -> the layers of src that define it
    while pending:
        file = File(tree, pending.popleft())
        if file.top is None:
            continue  # reached from the tree but outside it: its includer was told
        if file.layered and file.layer not in RANK:
            faults.append(f'{file.where}: not in a known layer folder')
            continue
        includes, tokens = scan(file.path)
        for target in include_faults(tree, file, includes, faults):
            if target not in seen:
                seen.add(target)
                pending.append(target)
        if file.layered or file.core:
            defined, names = class_names(tokens, f'<anonymous namespace of {file.where}>')
            for key in defined if file.layered else ():
                definitions.setdefault(key, set()).add(file.layer)
            named.append((file, names))
    for file, names in named:
        naming_faults(file, names, definitions, faults)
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
