#!/usr/bin/env python3
"""The texts' catalogue: reads po/rectifier.pot (the Russian source texts, each under its key
as msgctxt) and every po/<language>.po, checks that each language has every text with the
same placeholders, and writes the C++ table the programs look texts up in, and the same texts
as JSON ({language: {key: text}}) for the browser page's assembly.

usage: catalogue.py check PO_FOLDER
       catalogue.py generate PO_FOLDER OUTPUT_FOLDER
       catalogue.py text PO_FOLDER KEY   (the key's text in every language, a line each)
       catalogue.py add [--po PO_FOLDER] [--after KEY] [--note TEXT] KEY SOURCE
           (a new text: its Russian source in rectifier.pot and a fuzzy, untranslated stub in
           every language, after --after's entry, else after the last key that begins with
           the most of its words, else at the end)
A fault is printed one per line as FILE:LINE: what, and the exit status is 1.
"""
import argparse
import json
import os
import re
import sys

SOURCE = 'rectifier.pot'
SOURCE_LANGUAGE = 'ru'
# Placeholders the code fills in ({1}, {2} …) and printf conversions, which a translation
# must keep as they are: the program fills them by number, whatever their order.
PLACEHOLDER = re.compile(r'\{\d+\}|%[-+ #0]*\d*(?:\.\d+)?[diouxXeEfFgGcs%]')
KEY = re.compile(r'^[A-Z][A-Za-z0-9]*$')
# ISO 639 keeps qaa to qtz for local use: the tests take them for a language the catalogue
# lacks, so no file may name one, whatever languages po/ gains.
LANGUAGE = re.compile(r'^(?!q[a-t][a-z](?:_|$))[a-z]{2,3}(?:_[A-Z]{2})?$')


class Entry:
    def __init__(self, line):
        self.line = line
        self.key = None
        self.source = ''
        self.text = ''
        self.fuzzy = False


def unquote(s, where):
    if len(s) < 2 or s[0] != '"' or s[-1] != '"':
        raise ValueError(f'{where}: a string in double quotes expected')
    out, i, body = [], 0, s[1:-1]
    escapes = {'n': '\n', 't': '\t', '"': '"', '\\': '\\'}
    while i < len(body):
        c = body[i]
        if c == '\\':
            if i + 1 >= len(body) or body[i + 1] not in escapes:
                raise ValueError(f'{where}: an escape other than \\n \\t \\" \\\\')
            out.append(escapes[body[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def read_po(path):
    """The entries of a PO file, its header apart, in file order; a blank line ends one."""
    entries, entry, field = [], None, None
    name = os.path.basename(path)
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    for n, raw in enumerate(lines, 1):
        line = raw.strip()
        where = f'{name}:{n}'
        if not line:
            entry, field = None, None
            continue
        keyword, _, rest = line.partition(' ')
        if entry is None or (keyword in ('msgctxt', 'msgid') and field == 'msgstr'):
            entry, field = Entry(n), None
            entries.append(entry)
        if line.startswith('#'):
            if line.startswith('#,') and 'fuzzy' in [flag.strip() for flag in line[2:].split(',')]:
                entry.fuzzy = True
            continue
        if keyword in ('msgctxt', 'msgid', 'msgstr'):
            field = keyword
            value = unquote(rest.strip(), where)
        elif line.startswith('"') and field:
            value = unquote(line, where)
        else:
            raise ValueError(f'{where}: not a line of a PO file: {line}')
        if field == 'msgctxt':
            entry.key = (entry.key or '') + value
        elif field == 'msgid':
            entry.source += value
        else:
            entry.text += value
    return [e for e in entries if e.key is not None or e.source]


def placeholders(text):
    return sorted(PLACEHOLDER.findall(text))


def load(folder):
    """The source texts by key and each language's texts by key, or the faults found."""
    faults = []
    source = {}
    for e in read_po(os.path.join(folder, SOURCE)):
        where = f'{SOURCE}:{e.line}'
        if e.key is None or not KEY.match(e.key):
            faults.append(f'{where}: a key (msgctxt) is a name in CamelCase: {e.key!r}')
        elif e.key in source:
            faults.append(f'{where}: the key {e.key} comes twice')
        elif not e.source:
            faults.append(f'{where}: {e.key} has no source text')
        else:
            source[e.key] = e.source
    languages = {SOURCE_LANGUAGE: dict(source)}
    for name in sorted(os.listdir(folder)):
        if not name.endswith('.po'):
            continue
        code = name[:-3]
        if not LANGUAGE.match(code) or code == SOURCE_LANGUAGE:
            faults.append(f'{name}: not a language file name (like en.po or pt_BR.po; {SOURCE_LANGUAGE} is the source, '
                          'qaa to qtz are for local use)')
            continue
        texts = {}
        for e in read_po(os.path.join(folder, name)):
            where = f'{name}:{e.line}'
            if e.key not in source:
                faults.append(f'{where}: {e.key} is not in {SOURCE}')
            elif e.source != source[e.key]:
                faults.append(f'{where}: {e.key} translates an older source text; the source is now {source[e.key]!r}')
            elif e.fuzzy or not e.text:
                faults.append(f'{where}: {e.key} is not translated')
            elif placeholders(e.text) != placeholders(e.source):
                faults.append(f'{where}: {e.key} has placeholders {placeholders(e.text)}, the source {placeholders(e.source)}')
            else:
                texts[e.key] = e.text
        for key in source:
            if key not in texts and not any(f' {key} ' in f for f in faults if f.startswith(name)):
                faults.append(f'{name}: {key} is missing')
        languages[code] = texts
    return source, languages, faults


def po_string(text):
    escaped = text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n').replace('\t', '\\t')
    return f'"{escaped}"'


def words(key):
    return re.findall(r'[A-Z][a-z0-9]*', key)


def anchor(keys, key):
    """The key a new one goes after: the last of those that begin with the most of its words,
    so that LinkBadHost joins LinkBadValue and its kin; None where none shares the first."""
    def shared(other):
        n = 0
        for a, b in zip(words(other), words(key)):
            if a != b:
                break
            n += 1
        return n
    best = max((shared(k) for k in keys), default=0)
    return [k for k in keys if shared(k) == best][-1] if best else None


def insert_entry(path, after, block):
    """Writes `block` into the PO file after the entry of the key `after` (where the file has
    it) or at its end, a blank line on either side."""
    with open(path, encoding='utf-8') as f:
        lines = f.read().rstrip('\n').split('\n')
    at = len(lines)
    entry = next((e for e in read_po(path) if e.key == after), None) if after else None
    if entry:
        at = entry.line - 1
        while at < len(lines) and lines[at].strip():
            at += 1
    lines[at:at] = [''] + block
    with open(path + '.part', 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')
    os.replace(path + '.part', path)


def add(folder, key, source, after=None, note=None):
    """Adds the key to the source and a stub to each language; the faults that refuse it."""
    keys = [e.key for e in read_po(os.path.join(folder, SOURCE))]
    if not KEY.match(key):
        return [f'{key!r}: a key is a name in CamelCase']
    if key in keys:
        return [f'{SOURCE}: the key {key} exists']
    if not source:
        return [f'{key}: no source text']
    if after is not None and after not in keys:
        return [f'{SOURCE}: no key {after} to add {key} after']
    after = after or anchor(keys, key)
    head = [f'#. {note}'] if note else []
    entry = [f'msgctxt {po_string(key)}', f'msgid {po_string(source)}', 'msgstr ""']
    insert_entry(os.path.join(folder, SOURCE), after, head + entry)
    # Fuzzy and empty: the check names it untranslated in each language until it is written.
    for name in sorted(os.listdir(folder)):
        if name.endswith('.po'):
            insert_entry(os.path.join(folder, name), after, head + ['#, fuzzy'] + entry)
    return []


def cpp_string(text):
    out = []
    for c in text:
        if c in '"\\':
            out.append('\\' + c)
        elif c == '\n':
            out.append('\\n')
        else:
            out.append(c)
    # A hex escape would swallow a following hex digit; the texts use none.
    return '"' + ''.join(out) + '"'


def enumerator(code):
    return ''.join(part.capitalize() for part in code.split('_'))


def generate(source, languages, out):
    codes = [SOURCE_LANGUAGE] + sorted(c for c in languages if c != SOURCE_LANGUAGE)
    keys = list(source)
    header = [
        '#pragma once',
        '// Generated from po/ by tools/catalogue.py at build time: edit the catalogue, not this.',
        '',
        f'enum class Lang {{ {", ".join(enumerator(c) for c in codes)} }};',
        f'inline constexpr int LanguageCount = {len(codes)};',
        f'inline constexpr const char* LanguageCodes[LanguageCount] = {{{", ".join(cpp_string(c) for c in codes)}}};',
        '// Every language, for code and tests that go through them all rather than name two.',
        f'inline constexpr Lang Languages[LanguageCount] = {{{", ".join("Lang::" + enumerator(c) for c in codes)}}};',
        '',
        'enum class Msg {',
        *[f'    {k},' for k in keys],
        '};',
        f'inline constexpr int MessageCount = {len(keys)};',
        'inline constexpr const char* MessageKeys[MessageCount] = {',
        *[f'    {cpp_string(k)},' for k in keys],
        '};',
        'extern const char* const CatalogueTexts[LanguageCount][MessageCount];',
        '',
    ]
    body = ['#include "catalogue.h"', '', 'const char* const CatalogueTexts[LanguageCount][MessageCount] = {']
    for c in codes:
        body.append('    {')
        body += [f'        {cpp_string(languages[c][k])},' for k in keys]
        body.append('    },')
    body += ['};', '']
    # The same texts for the browser page's assembly, which writes some into the HTML itself.
    texts = json.dumps({c: {k: languages[c][k] for k in keys} for c in codes}, ensure_ascii=False, indent=1)
    os.makedirs(out, exist_ok=True)
    for name, text in (('catalogue.h', '\n'.join(header)), ('catalogue.cpp', '\n'.join(body)),
                       ('catalogue.json', texts + '\n')):
        path = os.path.join(out, name)
        # Rewritten only when it changes, so that a build recompiles no more than it must.
        if os.path.exists(path) and open(path, encoding='utf-8').read() == text:
            continue
        with open(path + '.part', 'w', encoding='utf-8') as f:
            f.write(text)
        os.replace(path + '.part', path)


def main(argv):
    if argv[1:2] == ['add']:
        parser = argparse.ArgumentParser(prog='catalogue.py add')
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        parser.add_argument('--po', default=os.path.join(root, 'po'))
        parser.add_argument('--after')
        parser.add_argument('--note')
        parser.add_argument('key')
        parser.add_argument('source')
        args = parser.parse_args(argv[2:])
        faults = add(args.po, args.key, args.source, args.after, args.note)
        for f in faults:
            print(f, file=sys.stderr)
        return 1 if faults else 0
    if len(argv) < 3 or argv[1] not in ('check', 'generate', 'text') or (argv[1] != 'check') != (len(argv) == 4):
        print(__doc__.strip().split('\n\n')[1], file=sys.stderr)
        return 2
    try:
        source, languages, faults = load(argv[2])
    except (OSError, ValueError) as e:
        faults = [str(e)]
    for f in faults:
        print(f, file=sys.stderr)
    if faults:
        return 1
    if argv[1] == 'generate':
        generate(source, languages, argv[3])
    elif argv[1] == 'text':
        if argv[3] not in source:
            print(f'no key {argv[3]} in the catalogue', file=sys.stderr)
            return 1
        print('\n'.join(texts[argv[3]] for texts in languages.values()))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
