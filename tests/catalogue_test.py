#!/usr/bin/env python3
"""The texts' catalogue: the real one is whole, every fault a translator can make is caught
with the key named, a text added by `catalogue.py add` waits for its translation, every key
the page's script reads exists, and English has no Cyrillic."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = os.path.join(ROOT, 'tools', 'catalogue.py')
PO = os.path.join(ROOT, 'po')
sys.path.insert(0, os.path.join(ROOT, 'tools'))
import catalogue  # noqa: E402

HEADER = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
SOURCE = HEADER + '''
msgctxt "Title"
msgid "Модель выпрямителя"
msgstr ""

msgctxt "SaveFailed"
msgid "Не удалось сохранить файл «{1}»: {2}"
msgstr ""
'''
GOOD = HEADER + '''
msgctxt "Title"
msgid "Модель выпрямителя"
msgstr "Rectifier model"

msgctxt "SaveFailed"
msgid "Не удалось сохранить файл «{1}»: {2}"
msgstr "Could not save “{1}”: {2}"
'''


def check_folder(folder):
    done = subprocess.run([sys.executable, TOOL, 'check', folder], capture_output=True, text=True)
    return done.returncode, done.stderr


def check(files):
    with tempfile.TemporaryDirectory() as folder:
        for name, text in files.items():
            with open(os.path.join(folder, name), 'w', encoding='utf-8') as f:
                f.write(text)
        return check_folder(folder)


class Faults(unittest.TestCase):
    def test_a_whole_translation_passes(self):
        self.assertEqual(check({'rectifier.pot': SOURCE, 'de.po': GOOD}), (0, ''))

    def test_each_fault_is_named(self):
        cases = [
            ('a text missing', GOOD.split('\nmsgctxt "SaveFailed"')[0], 'SaveFailed is missing'),
            ('an empty translation', GOOD.replace('msgstr "Rectifier model"', 'msgstr ""'), 'Title is not translated'),
            ('a fuzzy one', GOOD.replace('msgctxt "Title"', '#, fuzzy\nmsgctxt "Title"'), 'Title is not translated'),
            ('a placeholder lost', GOOD.replace('“{1}”: {2}', '“{1}”'), 'SaveFailed has placeholders'),
            ('a placeholder renumbered', GOOD.replace('“{1}”: {2}', '“{1}”: {3}'), 'SaveFailed has placeholders'),
            ('a number format added', GOOD.replace('Rectifier model', 'Rectifier %d'), 'Title has placeholders'),
            ('an older source', GOOD.replace('msgid "Модель выпрямителя"', 'msgid "Модель"'), 'Title translates an older'),
            ('a key not in the source', GOOD + '\nmsgctxt "Extra"\nmsgid "x"\nmsgstr "y"\n', 'Extra is not in'),
        ]
        for what, translation, fault in cases:
            with self.subTest(what):
                status, errors = check({'rectifier.pot': SOURCE, 'de.po': translation})
                self.assertEqual(status, 1)
                self.assertIn(fault, errors)
                self.assertRegex(errors, r'^de\.po(:\d+)?: ')

    def test_a_language_file_is_named_by_a_language(self):
        # qaa to qtz stay free for the tests' language the catalogue lacks; Quechua's qu and que
        # border them.
        for name, named in [('pt_BR.po', True), ('qu.po', True), ('que.po', True), ('qaa.po', False),
                            ('qtz_ZZ.po', False), ('ru.po', False), ('english.po', False)]:
            with self.subTest(name):
                status, errors = check({'rectifier.pot': SOURCE, name: GOOD})
                self.assertEqual(status, 0 if named else 1, errors)
                self.assertEqual('not a language file name' in errors, not named)

    def test_a_source_fault_is_named(self):
        status, errors = check({'rectifier.pot': SOURCE + '\nmsgctxt "Title"\nmsgid "Другое"\nmsgstr ""\n'})
        self.assertEqual(status, 1)
        self.assertIn('the key Title comes twice', errors)


class Adding(unittest.TestCase):
    """`catalogue.py add` on a copy of po/: the source and a stub in every language, placed
    beside its kin, the build refusing it until translated, an existing key refused."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        self.po = os.path.join(self.folder, 'po')
        shutil.copytree(PO, self.po)
        self.files = sorted(n for n in os.listdir(self.po) if n.endswith('.po') or n == catalogue.SOURCE)

    def add(self, *args):
        done = subprocess.run([sys.executable, TOOL, 'add', '--po', self.po, *args], capture_output=True, text=True)
        return done.returncode, done.stderr

    def keys(self, name):
        return [e.key for e in catalogue.read_po(os.path.join(self.po, name))]

    def test_a_new_key_joins_its_kin_in_every_file_untranslated(self):
        self.assertEqual(self.add('--note', 'A link from elsewhere', 'LinkBadHost', 'Ссылка «{1}» "чужая"'), (0, ''))
        for name in self.files:
            with self.subTest(name):
                keys = self.keys(name)
                self.assertEqual(keys[keys.index('LinkBadValue') + 1], 'LinkBadHost')
                entry = next(e for e in catalogue.read_po(os.path.join(self.po, name)) if e.key == 'LinkBadHost')
                self.assertEqual((entry.source, entry.text), ('Ссылка «{1}» "чужая"', ''))
                self.assertEqual(entry.fuzzy, name != catalogue.SOURCE)
        status, errors = check_folder(self.po)
        self.assertEqual(status, 1)
        languages = [n for n in self.files if n != catalogue.SOURCE]
        self.assertEqual(sorted(re.findall(r'^(\S+\.po):\d+: LinkBadHost is not translated$', errors, re.M)), languages)
        # Translated, the check passes: the stub is a whole entry.
        for name in languages:
            path = os.path.join(self.po, name)
            with open(path, encoding='utf-8') as f:
                text = f.read()
            stub = '#, fuzzy\nmsgctxt "LinkBadHost"\nmsgid "Ссылка «{1}» \\"чужая\\""\nmsgstr ""'
            self.assertIn(stub, text)
            with open(path, 'w', encoding='utf-8') as f:
                written = stub.replace('#, fuzzy\n', '').replace('msgstr ""', 'msgstr "A foreign link “{1}”"')
                f.write(text.replace(stub, written))
        self.assertEqual(check_folder(self.po), (0, ''))

    def test_placed_where_asked_or_at_the_end(self):
        self.assertEqual(self.add('--after', 'Title', 'Subtitle', 'Подзаголовок'), (0, ''))
        self.assertEqual(self.add('Zebra', 'Зебра'), (0, ''))  # no key begins with its word
        for name in self.files:
            with self.subTest(name):
                keys = self.keys(name)
                self.assertEqual(keys[keys.index('Title') + 1], 'Subtitle')
                self.assertEqual(keys[-1], 'Zebra')

    def test_refused_and_nothing_written(self):
        before = {n: open(os.path.join(self.po, n), encoding='utf-8').read() for n in self.files}
        for what, args, fault in [
            ('a key that exists', ('Title', 'Другое'), 'the key Title exists'),
            ('not a key', ('link_bad', 'Ссылка'), 'CamelCase'),
            ('no source text', ('LinkBadHost', ''), 'no source text'),
            ('after a key it lacks', ('--after', 'Nothing', 'LinkBadHost', 'Ссылка'), 'no key Nothing'),
        ]:
            with self.subTest(what):
                status, errors = self.add(*args)
                self.assertEqual(status, 1)
                self.assertIn(fault, errors)
        self.assertEqual({n: open(os.path.join(self.po, n), encoding='utf-8').read() for n in self.files}, before)


class RealCatalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.source, cls.languages, faults = catalogue.load(PO)
        assert not faults, faults

    def test_it_passes_its_own_check(self):
        self.assertEqual(subprocess.run([sys.executable, TOOL, 'check', PO]).returncode, 0)

    def test_every_key_the_page_reads_exists(self):
        scripts = os.path.join(ROOT, 'web', 'page')
        for name in sorted(os.listdir(scripts)):
            with open(os.path.join(scripts, name), encoding='utf-8') as f:
                used = set(re.findall(r'\btexts\.([A-Z]\w*)', f.read()))
            with self.subTest(name):
                self.assertFalse(used - set(self.source), f'{name} reads keys the catalogue lacks')

    def test_no_cyrillic_in_a_language_without_it(self):
        # The language menu is named alike in every language, and each language in itself.
        allowed = {'LanguageMenu'}
        for code, texts in self.languages.items():
            if code == 'ru':
                continue
            for key, text in texts.items():
                with self.subTest(language=code, key=key):
                    if key not in allowed:
                        self.assertNotRegex(text, '[\u0400-\u04ff]')


if __name__ == '__main__':
    unittest.main()
